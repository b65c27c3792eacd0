kovra_fuzz_target(keyed_archive kit)

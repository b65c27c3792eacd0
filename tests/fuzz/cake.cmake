kovra_fuzz_target(cake protocol)

kovra_fuzz_target(tile engine)

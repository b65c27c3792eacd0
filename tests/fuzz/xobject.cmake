kovra_fuzz_target(xobject protocol)

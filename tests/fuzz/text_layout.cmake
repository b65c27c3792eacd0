kovra_fuzz_target(text_layout kit)

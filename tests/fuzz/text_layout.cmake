kovra_fuzz_target(text_layout kit_gfx kit_base)

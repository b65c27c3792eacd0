kovra_fuzz_target(image_decode kit)

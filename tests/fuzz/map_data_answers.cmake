kovra_fuzz_target(map_data_answers mapdata protocol context render engine kit)

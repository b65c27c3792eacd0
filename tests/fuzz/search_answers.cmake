kovra_fuzz_target(search_answers search channels transit account protocol context render engine kit)

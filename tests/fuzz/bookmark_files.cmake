kovra_fuzz_target(bookmark_files personal search channels transit account protocol context render engine kit)

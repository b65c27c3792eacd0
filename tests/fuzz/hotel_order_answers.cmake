kovra_fuzz_target(hotel_order_answers hotel search channels transit account protocol context render engine kit)

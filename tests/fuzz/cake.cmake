kovra_fuzz_target(cake
  LAYERS protocol
  SOURCES
    ${KOVRA_FUZZ_XOBJECT} protocol/decode_cake.cpp)

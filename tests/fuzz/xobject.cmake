kovra_fuzz_target(xobject
  LAYERS protocol
  SOURCES
    ${KOVRA_FUZZ_XOBJECT} protocol/body_compression.cpp protocol/encrypt_algorithm.cpp
    protocol/payload_cipher.cpp)

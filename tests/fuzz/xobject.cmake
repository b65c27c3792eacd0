kovra_fuzz_target(xobject
  LAYERS protocol
  SOURCES
    protocol/body_compression.cpp protocol/decode_xobject.cpp protocol/encrypt_algorithm.cpp
    protocol/payload_cipher.cpp protocol/xobject.cpp protocol/xobject_arena.cpp)

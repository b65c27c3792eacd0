kovra_fuzz_target(image_decode
  LAYERS kit
  SOURCES
    kit/base/geometry.cpp kit/gfx/image.cpp kit/gfx/nine_slice.cpp)

kovra_fuzz_target(text_layout
  LAYERS kit
  SOURCES
    kit/base/utf16.cpp kit/gfx/attributed_string.cpp kit/gfx/font.cpp kit/gfx/text_layout.cpp
    kit/gfx/text_measurer.cpp)

// A block of the program's memory image that lives in machine memory: its
// carried data, or variables that other programs reach by far pointer.
// DOS places every block of a program at offset 0 of a segment of its own
// inside the program's memory block at Exec.
//
//   static dos::FarBlock PaletteBuffer("PaletteBuffer", 768);
//   static dos::FarBlock TitlePicture("TitlePicture", kTitlePicture, kTitlePictureSize);
//
// Declare blocks at namespace scope: they register themselves while the
// program file loads, before DOS lays the program out.
#pragma once

#include <cstdint>

#include "pc/api/machine_interface.h"

namespace dos {

class FarBlock {
 public:
  FarBlock(const char* name, uint32_t size);
  FarBlock(const char* name, const uint8_t* init, uint32_t size);
  FarBlock(const char* name, const uint8_t* init, uint32_t init_size, uint32_t size);
  FarBlock(const FarBlock&) = delete;
  FarBlock& operator=(const FarBlock&) = delete;

  uint16_t segment() const;
  pc::FarPtr ptr() const { return pc::FarPtr{segment(), 0}; }
  pc::FarPtr at(uint16_t offset) const { return pc::FarPtr{segment(), offset}; }
  uint32_t size() const { return size_; }

 private:
  uint32_t index_;
  uint32_t size_;
};

}  // namespace dos

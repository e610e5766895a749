// The carried data in the part's memory: the letter animations (in four
// blocks, as a block holds at most 64 KB), the blank box, the text font,
// the text pages, the scroll text and the nine voice blocks.
#include <algorithm>

#include "kv_data_part_final.h"
#include "part-final/final_part.h"

namespace final_part {
namespace {

constexpr uint8_t AnimationsPerBlock = 7;

// The bytes of `data` from `offset` on, at most `n`: a short carried table
// leaves the rest of its block zero.
uint32_t Available(uint32_t size, uint32_t offset, uint32_t n) {
  return offset >= size ? 0 : std::min(n, size - offset);
}

const uint8_t* LettersFrom(uint8_t first) {
  return kLetterAnimations + uint32_t(first) * LetterAnimationBytes;
}

uint32_t LetterBlockInit(uint8_t first) {
  uint8_t count = std::min<uint8_t>(AnimationsPerBlock, LetterCount - first);
  return Available(kLetterAnimationsSize, uint32_t(first) * LetterAnimationBytes,
                   uint32_t(count) * LetterAnimationBytes);
}

uint32_t LetterBlockSize(uint8_t first) {
  return uint32_t(std::min<uint8_t>(AnimationsPerBlock, LetterCount - first)) * LetterAnimationBytes;
}

#define KV_LETTER_BLOCK(N)                                                               \
  dos::FarBlock LetterBlock##N("LetterAnimations" #N, LettersFrom(N * AnimationsPerBlock), \
                               LetterBlockInit(N * AnimationsPerBlock),                   \
                               LetterBlockSize(N * AnimationsPerBlock))
KV_LETTER_BLOCK(0);
KV_LETTER_BLOCK(1);
KV_LETTER_BLOCK(2);
KV_LETTER_BLOCK(3);
#undef KV_LETTER_BLOCK

const dos::FarBlock* const LetterBlocks[] = {&LetterBlock0, &LetterBlock1, &LetterBlock2,
                                             &LetterBlock3};

#define KV_VOICE_BLOCK(N) \
  dos::FarBlock VoiceBlock##N("FinalBlock" #N, kFinalBlock##N, kFinalBlock##N##Size)
KV_VOICE_BLOCK(1);
KV_VOICE_BLOCK(2);
KV_VOICE_BLOCK(3);
KV_VOICE_BLOCK(4);
KV_VOICE_BLOCK(5);
KV_VOICE_BLOCK(6);
KV_VOICE_BLOCK(7);
KV_VOICE_BLOCK(8);
KV_VOICE_BLOCK(9);
#undef KV_VOICE_BLOCK

const dos::FarBlock* const VoiceBlocks[FinalBlockCount] = {
    &VoiceBlock1, &VoiceBlock2, &VoiceBlock3, &VoiceBlock4, &VoiceBlock5,
    &VoiceBlock6, &VoiceBlock7, &VoiceBlock8, &VoiceBlock9};

}  // namespace

dos::FarBlock ScrollText("ScrollText", kScrollText, kScrollTextSize);
dos::FarBlock TextFont("TextFont", kTextFont,
                       Available(kTextFontSize, 0, uint32_t(TextGlyphCount) * TextGlyphBytes),
                       uint32_t(TextGlyphCount) * TextGlyphBytes);
dos::FarBlock TextPages("TextPages", kTextPages,
                        Available(kTextPagesSize, 0, uint32_t(TextPageCount) * TextPageBytes),
                        uint32_t(TextPageCount) * TextPageBytes);
dos::FarBlock BlankBox("BlankBox", kBlankBox, Available(kBlankBoxSize, 0, LetterAnimationBytes),
                       LetterAnimationBytes);

FarPtr LetterAnimation(uint8_t i) {
  return LetterBlocks[i / AnimationsPerBlock]->at(
      uint16_t((i % AnimationsPerBlock) * LetterAnimationBytes));
}

FarPtr FinalBlock(uint8_t number) { return VoiceBlocks[number - 1]->ptr(); }

}  // namespace final_part

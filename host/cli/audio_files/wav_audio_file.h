// Our own WAV reader and writer: plain PCM (8, 16, 24, 32 bit) and IEEE
// float (32, 64 bit) samples. The writer gives the same bytes as libsndfile
// does with clipping on and no peak chunk, and the reader the same samples,
// so a build without libsndfile writes the same files.
#pragma once

#include <memory>
#include <string>

#include "host/cli/audio_files/audio_file.h"

// Format codes shared with the libsndfile build (the same numbers), so that
// a source format from either reader means the same to either writer.
namespace wav {
constexpr int kContainer = 0x010000;
constexpr int kTypeMask = 0xffff;
constexpr int kPcm16 = 0x0002, kPcm24 = 0x0003, kPcm32 = 0x0004, kPcmU8 = 0x0005, kFloat = 0x0006, kDouble = 0x0007;
}  // namespace wav

std::unique_ptr<AudioReader> openWavReader(const std::string& path);
std::unique_ptr<AudioWriter> createWavWriter(int fd, const std::string& targetName, const AudioFormat& source,
                                             int channels, const std::string& sampleType);
std::string wavSampleTypeNames();
bool isWavSampleType(const std::string& name);

/*
 * Moves zero-terminated text between UTF-8 and UTF-16 fields of fixed size. copyCut and toUtf16
 * step through UTF-8 by sequenceLength and stop before the first character that would not fit
 * whole. fromUtf16 joins surrogate pairs itself and hands each code point to appendUtf8, failing
 * where the other two would cut. Toward UTF-16, missing or wrong continuation bytes turn into
 * U+FFFD.
 */
#include "formats/vst3/utf16_text.h"

#include <cstdint>
#include <cstring>

namespace {

// The length of the UTF-8 sequence starting with byte b (1 for a stray
// continuation byte, which is then copied as it is).
size_t sequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// Decodes one character at text, whose sequence is `length` bytes; the
// replacement character for a malformed one.
uint32_t decode(const unsigned char* text, size_t length) {
    if (length == 1) return text[0] < 0x80 ? text[0] : 0xFFFD;
    // The shift keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    uint32_t code = text[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0xFFFD;
        code = code << 6 | (text[i] & 0x3F);
    }
    return code;
}

// Writes code as UTF-8 at out[*used], if it fits before the terminator.
bool appendUtf8(char* out, size_t capacity, size_t* used, uint32_t code) {
    unsigned char bytes[4];
    size_t length;
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
        length = 1;
    } else if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | code >> 6);
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        length = 2;
    } else if (code < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        bytes[0] = static_cast<unsigned char>(0xE0 | code >> 12);
        bytes[1] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        length = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | code >> 18);
        bytes[1] = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        length = 4;
    }
    // Capacity must be at least 1, which fromUtf16 checks first, or the subtraction would wrap
    // around.
    if (*used + length > capacity - 1) return false;
    std::memcpy(out + *used, bytes, length);
    *used += length;
    return true;
}

}  // namespace

void copyCut(char* out, size_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    size_t used = 0;
    if (text) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        while (bytes[used]) {
            const size_t length = sequenceLength(bytes[used]);
            if (used + length > capacity - 1) break;
            // Counting stops at the terminator, so a lead byte at the very end never causes a read
            // beyond the text.
            size_t present = 1;
            while (present < length && bytes[used + present]) ++present;
            if (present < length) break;  // a sequence cut short by the end
            used += length;
        }
        std::memcpy(out, text, used);
    }
    out[used] = 0;
}

void toUtf16(vst3::char16* out, size_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    size_t used = 0;
    if (text) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        size_t at = 0;
        while (bytes[at]) {
            size_t length = sequenceLength(bytes[at]);
            size_t present = 1;
            while (present < length && bytes[at + present]) ++present;
            // Step over the lead byte alone, so the bytes left after it are looked at again; E2 82
            // at the end gives two U+FFFD.
            if (present < length) length = 1;
            uint32_t code = length == present ? decode(bytes + at, length) : 0xFFFD;
            // Three bytes can spell a surrogate and four can reach past U+10FFFF; neither is a
            // character in UTF-16.
            if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) code = 0xFFFD;
            const size_t units = code >= 0x10000 ? 2 : 1;
            if (used + units > capacity - 1) break;
            if (units == 2) {
                // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
                code -= 0x10000;
                out[used++] = static_cast<vst3::char16>(0xD800 | code >> 10);
                out[used++] = static_cast<vst3::char16>(0xDC00 | (code & 0x3FF));
            } else {
                out[used++] = static_cast<vst3::char16>(code);
            }
            at += length;
        }
    }
    out[used] = 0;
}

bool fromUtf16(const vst3::char16* text, size_t limit, char* out, size_t capacity) {
    if (!text || !out || capacity == 0) return false;
    size_t used = 0;
    out[0] = 0;
    // The limit is tested before the unit is read, so a full field without a terminator is fine.
    for (size_t i = 0; i < limit && text[i]; ++i) {
        uint32_t code = text[i];
        if (code >= 0xDC00 && code < 0xE000) return false;
        if (code >= 0xD800 && code < 0xDC00) {
            if (i + 1 >= limit || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (!appendUtf8(out, capacity, &used, code)) return false;
        // Terminating after each character leaves the part converted so far readable when a later
        // one fails.
        out[used] = 0;
    }
    return true;
}

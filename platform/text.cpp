// text.cpp -- String operations: slicing, splitting, numbers and UTF-8 conversion
#include "platform/text.h"

#include <cstdio>
#include <cstdlib>

// A null pointer leaves the string empty.
String::String(const char* utf8) {
    if (utf8) *this = FromUtf8(utf8, std::char_traits<char>::length(utf8));
}

String::String(const std::string& utf8) { *this = FromUtf8(utf8.data(), utf8.size()); }

String::String(int value) {
    char buf[16];
    // 16 bytes hold the longest int, "-2147483648", with its terminator.
    int n = std::snprintf(buf, sizeof buf, "%i", value);
    s_.assign(buf, buf + n);
}

String::String(float value) {
    char buf[40];
    // The float is widened to double and printed with 17 significant digits, so 0.1f prints as
    // 0.10000000149011612.
    int n = std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(value));
    s_.assign(buf, buf + n);
}

namespace {
// Bounds of a part of a text of `len` characters: negative ones count from the end, and both are
// clamped to 0..len. False when the part is empty.
bool PartBounds(int len, int* from, int* to) {
    // For example, with len 5, from -2 becomes 3 and to -1 becomes 4. A from beyond len or a to
    // still below 0 is left as it is, and from < to then fails, giving an empty part.
    if (*from < 0) *from += len;
    if (*to < 0) *to += len;
    if (*from < 0) *from = 0;
    if (*to > len) *to = len;
    return *from < *to;
}
}  // namespace

String String::Slice(int from) const { return Slice(from, Length()); }

String String::Slice(int from, int to) const {
    if (!PartBounds(Length(), &from, &to)) return String();
    return String(s_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// Pieces between adjacent separators are empty: "a,,b" split by "," gives "a", "", "b". Text with
// no separator, including empty text, gives one piece.
std::vector<String> String::Split(const String& separator) const {
    std::vector<String> out;
    if (separator.Empty()) {
        out.push_back(*this);
        return out;
    }
    size_t start = 0;
    for (;;) {
        size_t at = s_.find(separator.s_, start);
        if (at == std::u16string::npos) break;
        // Positions and lengths are in UTF-16 units, as find reports them.
        out.push_back(Slice(static_cast<int>(start), static_cast<int>(at)));
        start = at + separator.s_.size();
    }
    out.push_back(Slice(static_cast<int>(start)));
    return out;
}

// This string is the separator: "," joining {"a", "b"} gives "a,b". An empty list gives an empty
// string.
String String::Join(const std::vector<String>& pieces) const {
    std::u16string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += s_;
        out += pieces[i].s_;
    }
    return String(std::move(out));
}

String String::Replace(const String& find, const String& with) const {
    if (find.Empty()) return *this;
    std::u16string out;
    size_t start = 0;
    for (;;) {
        // Matches are found left to right and never overlap: replacing "aa" in "aaa" with "b"
        // gives "ba".
        size_t at = s_.find(find.s_, start);
        if (at == std::u16string::npos) break;
        out.append(s_, start, at - start);
        out += with.s_;
        start = at + find.s_.size();
    }
    out.append(s_, start, std::u16string::npos);
    return String(std::move(out));
}

int String::ToInt() const { return ToInt(0, Length()); }

int String::ToInt(int from, int to) const {
    if (!PartBounds(Length(), &from, &to)) return 0;
    const char16_t* units = s_.data() + from;
    char buf[64];
    // Only the first 63 units of the part are read.
    size_t n = to - from < 63 ? static_cast<size_t>(to - from) : 63;
    // Only the low byte of each unit is kept.
    for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(units[i] & 0xFF);
    buf[n] = 0;
    // atoi's overflow is undefined; read wide and wrap to 32 bits like a C runtime does.
    const char* p = buf;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    uint32_t v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10u + static_cast<uint32_t>(*p++ - '0');
    // For example, "2147483648" gives -2147483648, and "-5" gives 0 - 5 wrapped, which is -5.
    if (neg) v = 0u - v;
    return static_cast<int>(v);
}

int String::Find(const String& what, int start) const {
    if (start < 0) start = 0;
    // A start equal to Length() is allowed, so an empty `what` there is found at Length().
    if (start > Length()) return -1;
    size_t at = s_.find(what.s_, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

bool String::StartsWith(const String& prefix) const {
    // An empty prefix always matches.
    return s_.size() >= prefix.s_.size() && s_.compare(0, prefix.s_.size(), prefix.s_) == 0;
}

bool String::EndsWith(const String& suffix) const {
    return s_.size() >= suffix.s_.size() &&
           s_.compare(s_.size() - suffix.s_.size(), suffix.s_.size(), suffix.s_) == 0;
}

String String::ToLower() const {
    std::u16string out = s_;
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return String(std::move(out));
}

std::string String::ToUtf8() const {
    std::string out;
    out.reserve(s_.size());
    for (size_t i = 0; i < s_.size(); ++i) {
        uint32_t c = s_[i];
        // A lone surrogate is not joined and is written as its own three-byte sequence.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s_.size() && s_[i + 1] >= 0xDC00 && s_[i + 1] < 0xE000) {
            // For example, D83D DE00 gives 0x1F600, which is written as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (s_[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decodes UTF-8; a malformed sequence gives U+FFFD for its first byte and decoding goes on.
String String::FromUtf8(const char* bytes, size_t length) {
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Never more units than bytes: the text is written straight into its store, then cut to size.
    std::u16string out(length, u'\0');
    char16_t* o = &out[0];
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        uint32_t c = p[i];
        if (c < 0x80) {
            *o++ = static_cast<char16_t>(c);
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes: 110xxxxx takes 1, 1110xxxx takes 2
        // and 11110xxx takes 3. A continuation byte or a byte from F8 up takes -1, so it is
        // rejected.
        int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // All continuation bytes must lie inside the input.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < length;
        if (ok && extra > 0) {
            // This keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07.
            c &= 0x3Fu >> extra;
            for (int k = 1; k <= extra && ok; ++k) {
                ok = (p[i + k] & 0xC0) == 0x80;
                c = (c << 6) | (p[i + k] & 0x3F);
            }
            // This rejects overlong forms (C0 80 gives 0, below 0x80), values above U+10FFFF and
            // surrogates.
            ok = ok && c >= kMin[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000);
        }
        if (!ok) {
            *o++ = u'\uFFFD';
            // Decoding resumes at the very next byte. E2 28 A1 gives U+FFFD, "(", U+FFFD.
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (c >= 0x10000) {
            // A code above U+FFFF becomes a surrogate pair: 0x1F600 gives D83D DE00.
            c -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(c);
        }
    }
    // Four bytes made two units, so the store is trimmed to the units actually written.
    out.resize(static_cast<size_t>(o - out.data()));
    return String(std::move(out));
}

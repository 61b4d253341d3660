// text.h -- String (UTF-16 text with value semantics), Array and c_StringStack
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Immutable UTF-16 text with value semantics. Indices are UTF-16 code units.
class String {
public:
    String() = default;
    String(const char* utf8);                  // literal or UTF-8 text
    String(const std::string& utf8);
    explicit String(std::u16string units) : s_(std::move(units)) {}
    String(const char16_t* units, int length) : s_(units, static_cast<size_t>(length)) {}
    explicit String(int value);                // decimal text, "-" before negatives
    explicit String(float value);              // 17 significant digits

    int Length() const { return static_cast<int>(s_.size()); }
    bool Empty() const { return s_.empty(); }
    int operator[](int i) const { return s_[static_cast<size_t>(i)]; }   // UTF-16 code of character i

    // Characters from index `from` up to but not including `to`; negative indices count
    // from the end and both are clamped to 0..Length().
    String Slice(int from) const;
    String Slice(int from, int to) const;
    // Pieces between occurrences of a non-empty separator; n occurrences give n + 1 pieces.
    std::vector<String> Split(const String& separator) const;
    // This text as separator between the pieces.
    String Join(const std::vector<String>& pieces) const;
    // Every occurrence of `find`, left to right without overlap, replaced by `with`.
    String Replace(const String& find, const String& with) const;
    // The leading decimal integer as atoi reads it from the first 63 characters (low 8 bits of each).
    int ToInt() const;
    // The same of Slice(from, to), without making the slice.
    int ToInt(int from, int to) const;
    int Find(const String& what, int start = 0) const;   // -1 when absent
    bool StartsWith(const String& prefix) const;
    bool EndsWith(const String& suffix) const;
    String ToLower() const;

    std::string ToUtf8() const;
    static String FromUtf8(const char* bytes, size_t length);
    static String FromChar(int code) { return String(std::u16string(1, static_cast<char16_t>(code))); }

    const std::u16string& Units() const { return s_; }
    String operator+(const String& o) const { return String(s_ + o.s_); }
    String operator+(const char* o) const { return *this + String(o); }
    String& operator+=(const String& o) { s_ += o.s_; return *this; }
    bool operator==(const String& o) const { return s_ == o.s_; }
    bool operator!=(const String& o) const { return s_ != o.s_; }
    bool operator<(const String& o) const { return s_ < o.s_; }

private:
    std::u16string s_;
};

inline String operator+(const char* a, const String& b) { return String(a) + b; }

// Fixed-length array of one element type, created zero-filled.
template <class T>
class Array {
public:
    Array() = default;
    explicit Array(int n) : v_(static_cast<size_t>(n > 0 ? n : 0)) {}
    Array(std::vector<T> v) : v_(std::move(v)) {}
    int Length() const { return static_cast<int>(v_.size()); }
    T& operator[](int i) { return v_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return v_[static_cast<size_t>(i)]; }
    T* Data() { return v_.data(); }
    const T* Data() const { return v_.data(); }
    const std::vector<T>& Vector() const { return v_; }

private:
    std::vector<T> v_;
};

// Growable list of texts.
class c_StringStack {
public:
    int p_Push4(const String& text) { items_.push_back(text); return 0; }
    std::vector<String> p_ToArray() const { return items_; }
    String p_Join(const String& separator) const { return separator.Join(items_); }
    int p_Length() const { return static_cast<int>(items_.size()); }

private:
    std::vector<String> items_;
};

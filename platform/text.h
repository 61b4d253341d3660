// text.h -- String (UTF-16 text with value semantics), Array and c_StringStack
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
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

// Storage of Array: zeroed memory from calloc, in which numbers and pointers are left as they
// are instead of being written with zeros. A large array then costs no memory until its entries
// are written: calloc hands out fresh pages of the system, which read as zero.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(size_t n) {
        void* p = std::calloc(n ? n : 1, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && (std::is_arithmetic_v<U> || std::is_pointer_v<U>)) {
            (void)p;   // all bits zero already: the value of a value-initialised number or pointer
        } else {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

// Fixed-length array of one element type, created zero-filled.
template <class T>
class Array {
public:
    Array() = default;
    explicit Array(int n) : v_(static_cast<size_t>(n > 0 ? n : 0)) {}
    int Length() const { return static_cast<int>(v_.size()); }
    T& operator[](int i) { return v_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return v_[static_cast<size_t>(i)]; }
    T* Data() { return v_.data(); }
    const T* Data() const { return v_.data(); }

private:
    std::vector<T, ZeroedAllocator<T>> v_;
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

// Reading order and joining through GNU FriBidi; text without right-to-left letters is
// handed back as it came.
#include "VisualText.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

bool NeedsVisualOrder(const std::u32string& logical) {
    return std::any_of(logical.begin(), logical.end(), [](char32_t c) {
        if (c == FRIBIDI_CHAR_LRM) return true;
        if (c < 0x590) return false;  // no right-to-left letter below Hebrew
        const FriBidiCharType type = fribidi_get_bidi_type(c);
        return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type);
    });
}

std::u32string VisualText(const std::u32string& logical) {
    if (!NeedsVisualOrder(logical)) return logical;
    const auto len = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> text(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiArabicProp> joining(text.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                             levels.data()))
        return logical;
    fribidi_get_joining_types(text.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), len, joining.data(), text.data());
    if (!fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), text.data(),
                              nullptr))
        return logical;
    // A ligature leaves a filler where its second letter was; direction marks, embeddings
    // and isolates have done their work and show nothing.
    std::u32string visual;
    for (FriBidiChar c : text) {
        const FriBidiCharType type = fribidi_get_bidi_type(c);
        if (c != FRIBIDI_CHAR_FILL && c != FRIBIDI_CHAR_LRM && c != FRIBIDI_CHAR_RLM &&
            c != 0x061C && !FRIBIDI_IS_EXPLICIT(type) && !FRIBIDI_IS_ISOLATE(type))
            visual += static_cast<char32_t>(c);
    }
    return visual;
}

bool IsCombiningMark(char32_t c) {
    // Enclosing and non-spacing marks alike; the first ones start at U+0300.
    return c >= 0x300 && fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM;
}

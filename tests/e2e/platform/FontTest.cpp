// The suite's texts are measured for Tahoma. Under Wine it must be the real
// face, regular and bold, not a wider font substituted for it: a prefix
// without Wine's own Tahoma fails here rather than drawing everything wider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/win32/Handles.h"
#include "e2e.h"

namespace {

struct FontCase {
    int height;
    int weight;
};

class TahomaFont : public testing::TestWithParam<FontCase> {};

TEST_P(TahomaFont, ResolvesToTheRealFace)
{
    const FontCase c = GetParam();
    const GdiFont font(::CreateFontW(-c.height, 0, 0, 0, c.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                     ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma"));
    ASSERT_TRUE(font);
    const WindowDc screen(nullptr);
    const MemoryDc dc(::CreateCompatibleDC(screen));
    const ScopedSelect select(dc, font);

    wchar_t face[LF_FACESIZE] = L"";
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_STREQ(face, L"Tahoma") << "Tahoma is not installed in this Wine prefix (Debian's fonts-wine)";

    TEXTMETRICW metrics{};
    ASSERT_TRUE(::GetTextMetricsW(dc, &metrics));
    EXPECT_EQ(metrics.tmWeight, c.weight);

    // The font file's own name: a bold drawn by thickening the regular face, or
    // another face under Tahoma's name, would not say "Tahoma ... Bold".
    const UINT size = ::GetOutlineTextMetricsW(dc, 0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRICW));
    std::vector<BYTE> buffer(size);
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    ASSERT_NE(::GetOutlineTextMetricsW(dc, size, outline), 0u);
    const std::wstring fullName(
        reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<UINT_PTR>(outline->otmpFullName)));
    EXPECT_NE(fullName.find(L"Tahoma"), std::wstring::npos) << e2e::Narrow(fullName);
    EXPECT_EQ(fullName.find(L"Bold") != std::wstring::npos, c.weight == FW_BOLD) << e2e::Narrow(fullName);
}

INSTANTIATE_TEST_SUITE_P(RegularAndBold, TahomaFont,
                         testing::Values(FontCase{13, FW_NORMAL}, FontCase{13, FW_BOLD}, FontCase{26, FW_NORMAL},
                                         FontCase{26, FW_BOLD}),
                         [](const testing::TestParamInfo<FontCase>& info) {
                             return std::to_string(info.param.height) + "px" +
                                    (info.param.weight == FW_BOLD ? "Bold" : "Regular");
                         });

}  // namespace

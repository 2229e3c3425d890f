#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art.hpp"
#include "tests/art/picture_probe.hpp"

namespace {

constexpr int kSize = 96;

// Which pixels of a token's inner face are white: the sign that tells the seats apart.
std::vector<bool> white_sign(const std::string& name) {
    art_test::Rendered token(name, kSize, kSize);
    std::vector<bool> mask;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double dx = (x + 0.5) / kSize - 0.5, dy = (y + 0.5) / kSize - 0.47;
            if (dx * dx + dy * dy > 0.26 * 0.26) continue;
            art_test::Pixel p = token.at(x, y);
            mask.push_back(p.r > 225 && p.g > 225 && p.b > 225);
        }
    }
    return mask;
}

int count(const std::vector<bool>& mask) {
    int n = 0;
    for (bool b : mask) n += b;
    return n;
}

TEST(TokenArt, EachColourCarriesADifferentWhiteSign) {
    const char* colours[] = {"YELLOW", "GREEN", "RED", "BLUE"};
    std::vector<std::vector<bool>> signs;
    for (const char* c : colours) {
        signs.push_back(white_sign(std::string("token/") + c));
        EXPECT_GT(count(signs.back()), int(signs.back().size() / 20)) << c << " has no visible sign";
    }
    for (size_t a = 0; a < signs.size(); ++a) {
        for (size_t b = a + 1; b < signs.size(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < signs[a].size(); ++i) differ += signs[a][i] != signs[b][i];
            // A tenth of the smaller sign at least: not the same shape drawn twice.
            EXPECT_GT(differ, std::min(count(signs[a]), count(signs[b])) / 10) << colours[a] << " vs " << colours[b];
        }
    }
}

}  // namespace

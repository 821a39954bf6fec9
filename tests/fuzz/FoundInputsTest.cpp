// Every input the content fuzzer found a fault with, kept in tests/fuzz/found/, runs through
// the fuzzer's own function in the ordinary builds: each must end in a ContentError or load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(ContentFuzz, EveryFoundInputIsHandled) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(COMPANION_FOUND_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        ++count;
    }
    EXPECT_GT(count, 0u);
}

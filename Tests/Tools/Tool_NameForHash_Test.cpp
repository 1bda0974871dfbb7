// Names made for bare hashes hash to them, keep their prefix and add seven characters from '_' to '}'.
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_NameForHash.h"
#include "gtest/gtest.h"

TEST(Tool_NameForHash, ReachesAnyHashWithSevenPlainCharacters)
{
	for (u32 uHash : {0x4F5C0487u, 0u, 0xFFFFFFFFu, 0x80000000u, Kelvo_GetHashID("reach")})
		for (const char* szPrefix : {"reach", "", "Bip01 R Hand"})
		{
			const std::string xName = Tool_NameForHash::Make(szPrefix, uHash);
			EXPECT_EQ(Kelvo_GetHashID(xName.c_str()), uHash) << xName;
			ASSERT_EQ(xName.size(), std::string(szPrefix).size() + 7);
			EXPECT_EQ(xName.compare(0, std::string(szPrefix).size(), szPrefix), 0);
			for (size_t i = xName.size() - 7; i < xName.size(); ++i)
				EXPECT_TRUE(xName[i] >= 0x5F && xName[i] <= 0x7D) << xName;
		}
}

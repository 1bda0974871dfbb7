// A weapon's blueprint as the blueprint writer writes it, checked by hand word by word: the BLUE
// chunk's body with one type (0xDFBB14C4, "weapons") holding one blueprint of version 3 and its four
// float parameters.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"

TEST(Tool_BlueprintChunkWriterTest, AWeaponBlueprintWordByWord)
{
	typedef Tool_BlueprintChunkWriter B;
	Tool_ChunkWriter xOut;
	B::Write(xOut, {{B::kuWeaponType, "weapons", {B::WeaponBlueprint({"club", 12.0f, 1.5f, 2.0f, 0.5f})}}});
	// Each parameter: its hash, its name padded to 4 bytes with the terminator, override 0, template 0,
	// one value of type 1 (float) and the float's bits.
	const std::vector<u8> aucExpected = Test_Words({
		0, 1,					  // format 0, one type
		0xDFBB14C4, 1,			  // the weapons' type, one blueprint
		0x77656170, 0x6F6E7300, // "weapons"
		3, 0x002EA4B6, 0,		  // version 3, the hash of "club", no parent
		0x636C7562, 0x00000000, // "club"
		4,						  // four parameters
		0x83F9A197, 0x44616D61, 0x6765446F, 0x6E650000, 0, 0, 1, 1, 0x41400000, // "DamageDone" 12
		0x82BBC319, 0x46697265, 0x44656C61, 0x79000000, 0, 0, 1, 1, 0x3FC00000, // "FireDelay" 1.5
		0xCD779731, 0x4D617844, 0x69737461, 0x6E636500, 0, 0, 1, 1, 0x40000000, // "MaxDistance" 2
		0xE9BEC203, 0x4D696E44, 0x69737461, 0x6E636500, 0, 0, 1, 1, 0x3F000000, // "MinDistance" 0.5
	});
	const std::vector<u8> aucData = xOut.Body(); // the chunk: its 16-byte header, then its body
	ASSERT_GE(aucData.size(), 16u);
	EXPECT_EQ(std::vector<u8>(aucData.begin(), aucData.begin() + 4), (std::vector<u8>{'E', 'U', 'L', 'B'}));
	EXPECT_EQ(std::vector<u8>(aucData.begin() + 16, aucData.end()), aucExpected);
}

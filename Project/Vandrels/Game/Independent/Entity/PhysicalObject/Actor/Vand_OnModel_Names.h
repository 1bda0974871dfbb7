#pragma once
// The names in the character data behind the hashes the on-model hair and face set-up of Wenn and
// the carried Tillow use: skins, the hair's five pose clips (base, up 45 degrees, top, down 45
// degrees, bottom, in that order) and their alternatives, and the two face clips. The fixture
// writers and the demo disc name their data from this table.
struct Vand_OnModel_Names
{
	static constexpr const char* kszWennAltSkin = "wenn_alt";
	static constexpr const char* kszWennHairSkin = "wenn_hair";
	static constexpr const char* kszWennAltHairSkin = "wenn_hair_alt";
	static constexpr const char* kszWennFace = "wenn_face";
	static constexpr const char* kszWennFace45 = "wenn_face45";
	static constexpr const char* kaszHairPoses[5] = {"hair_base", "hair_u45", "hair_top", "hair_d45", "hair_bottom"};
	static constexpr const char* kaszAltHairPoses[5] = {"hair_alt_base", "hair_alt_u45", "hair_alt_top", "hair_alt_d45",
														"hair_alt_bottom"};
	// Tillow's skin; Halda carries her on the marker of the same name.
	static constexpr const char* kszTillowSkin = "tillow";
	static constexpr const char* kszTillowHairSkin = "tillow_hair";
};

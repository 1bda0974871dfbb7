/*
 * Builds blueprints from plain settings and writes them, grouped by type, as the BLUE chunk.
 * WeaponBlueprint and ActorBlueprint only fill a Blueprint in memory; the caller places it in a
 * Type with the matching type hash and passes that to Write. Write then goes down through types,
 * blueprints, parameters and values, and each blueprint's own version, not the chunk's format,
 * decides how its parameters and values are encoded.
 */
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

#include <bit>
#include <utility>

typedef Tool_BlueprintChunkWriter::Value Value;

// The first member is the type word that WriteValue switches on, so these numbers and its cases
// must change together.
Value Value::Int(s32 iValue) { return Value{0, u32(iValue), "", true}; }
// Keeps the float's bit pattern, so 1.0f is held as 0x3F800000, not as the integer 1.
Value Value::Float(f32 fValue) { return Value{1, std::bit_cast<u32>(fValue), "", true}; }
Value Value::Bool(bool bValue) { return Value{2, bValue ? 1u : 0u, "", true}; }
Value Value::Hash(u32 uHash, const std::string& xSource) { return Value{3, uHash, xSource, true}; }
// The bits stay 0, so a version 0 blueprint writes 0 for a string made here; its text is written
// only from version 1.
Value Value::String(const std::string& xText, bool bPresent) { return Value{4, 0, xText, bPresent}; }

namespace
{
void WriteValue(Tool_ChunkWriter& rxOut, const Value& rxValue, bool bVersion0)
{
	rxOut.S32(rxValue.m_iType);
	switch (rxValue.m_iType)
	{
	case 2:
		// A bool takes a single byte and no padding is added here, unlike the four-byte words of
		// the other types.
		rxOut.U8(u8(rxValue.m_uBits));
		break;
	case 3:
		rxOut.U32(rxValue.m_uBits);
		// The source text follows only a non-zero hash, so a reader must look at the hash before
		// expecting a string.
		if (!bVersion0 && rxValue.m_uBits != 0)
			rxOut.String(rxValue.m_xText.c_str());
		break;
	case 4:
		if (bVersion0)
		{
			rxOut.U32(rxValue.m_uBits);
			break;
		}
		// Presence is separate from emptiness: a present empty string writes 1 and then its
		// terminator and padding, an absent one just 0.
		rxOut.U32(rxValue.m_bPresent ? 1 : 0);
		if (rxValue.m_bPresent)
			rxOut.String(rxValue.m_xText.c_str());
		break;
	// Ints and floats both go out as their raw bits, as does any type number not handled above.
	default:
		rxOut.U32(rxValue.m_uBits);
		break;
	}
}

void WriteParameter(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_BlueprintChunkWriter::Parameter& rxParameter)
{
	rxOut.U32(rxParameter.m_uHash).String(rxParameter.m_xName.c_str()).S32(rxParameter.m_iOverride);
	if (iVersion >= 2)
		rxOut.U32(rxParameter.m_uTemplate);
	if (iVersion >= 3)
		rxOut.U32(u32(rxParameter.m_axValues.size()));
	// Before version 3 no count is stored, so only the first value is written: three values in a
	// version 2 parameter become one, while version 3 writes the count 3 and all of them. The
	// second test in the loop keeps a parameter without values from being read out of range.
	const size_t uValues = iVersion >= 3 ? rxParameter.m_axValues.size() : 1;
	for (size_t i = 0; i < uValues && i < rxParameter.m_axValues.size(); ++i)
		WriteValue(rxOut, rxParameter.m_axValues[i], iVersion == 0);
}
} // namespace

void Tool_BlueprintChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Type>& axTypes, s32 iFormat)
{
	rxOut.Begin("BLUE").S32(iFormat).S32(s32(axTypes.size()));
	for (const Type& rxType : axTypes)
	{
		// A type's count comes before its name, but a blueprint's parameter count comes after its
		// name.
		rxOut.U32(rxType.m_uHash).S32(s32(rxType.m_axBlueprints.size())).String(rxType.m_xName.c_str());
		for (const Blueprint& rxBlueprint : rxType.m_axBlueprints)
		{
			rxOut.S32(rxBlueprint.m_iVersion).U32(rxBlueprint.m_uHash).U32(rxBlueprint.m_uParentHash);
			rxOut.String(rxBlueprint.m_xName.c_str()).S32(s32(rxBlueprint.m_axParameters.size()));
			// A negative version ends the blueprint's record at the parameter count.
			if (rxBlueprint.m_iVersion < 0)
				continue;
			for (const Parameter& rxParameter : rxBlueprint.m_axParameters)
				WriteParameter(rxOut, rxBlueprint.m_iVersion, rxParameter);
		}
	}
	rxOut.End();
}

namespace
{
// Makes a parameter with one value and leaves the override and template at 0.
Tool_BlueprintChunkWriter::Parameter Param(u32 uHash, const char* szName, Tool_BlueprintChunkWriter::Value xValue)
{
	Tool_BlueprintChunkWriter::Parameter xParameter;
	xParameter.m_uHash = uHash;
	xParameter.m_xName = szName;
	xParameter.m_axValues = {xValue};
	return xParameter;
}
} // namespace

Tool_BlueprintChunkWriter::Blueprint Tool_BlueprintChunkWriter::WeaponBlueprint(const WeaponSettings& rxSettings)
{
	Blueprint xBlueprint;
	xBlueprint.m_uHash = Kelvo_GetHashID(rxSettings.m_xName.c_str());
	xBlueprint.m_xName = rxSettings.m_xName;
	// All four are written even when 0. The version stays at the default 3, so each also carries a
	// template word and a value count of 1.
	xBlueprint.m_axParameters = {
		Param(0x83F9A197, "DamageDone", Value::Float(rxSettings.m_fDamageDone)),
		Param(0x82BBC319, "FireDelay", Value::Float(rxSettings.m_fFireDelay)),
		Param(0xCD779731, "MaxDistance", Value::Float(rxSettings.m_fMaxDistance)),
		Param(0xE9BEC203, "MinDistance", Value::Float(rxSettings.m_fMinDistance)),
	};
	return xBlueprint;
}

Tool_BlueprintChunkWriter::Blueprint Tool_BlueprintChunkWriter::ActorBlueprint(const ActorSettings& rxSettings)
{
	// Takes hash and source text from the same string, so the two cannot disagree.
	const auto NameHash = [](const std::string& xName) { return Value::Hash(Kelvo_GetHashID(xName.c_str()), xName); };
	Blueprint xBlueprint;
	xBlueprint.m_uHash = Kelvo_GetHashID(rxSettings.m_xName.c_str());
	xBlueprint.m_xName = rxSettings.m_xName;
	// This block is written whatever the settings hold, so AnimTable and Skin appear even when
	// left empty, unlike the names further down. The reactions' array order is player, friendly,
	// civilian, enemy 1, enemy 2.
	xBlueprint.m_axParameters = {
		Param(0xB735025C, "Health", Value::Float(rxSettings.m_fHealth)),
		Param(0x843F8D15, "Allegiance", Value::Int(rxSettings.m_iAllegiance)),
		Param(0x77F3CC88, "ReactionToPlayer", Value::Int(rxSettings.m_aiReactions[0])),
		Param(0xA7DE61FE, "ReactionToFriendly", Value::Int(rxSettings.m_aiReactions[1])),
		Param(0x43D22A26, "ReactionToCivilian", Value::Int(rxSettings.m_aiReactions[2])),
		Param(0x0FD75C3B, "ReactionToEnemy1", Value::Int(rxSettings.m_aiReactions[3])),
		Param(0xFD384B15, "ReactionToEnemy2", Value::Int(rxSettings.m_aiReactions[4])),
		Param(0x7724374A, "BehaviourManager", Value::Int(rxSettings.m_iBehaviourManager)),
		Param(0x11D155D1, "CharacterType", Value::Int(rxSettings.m_iCharacterType)),
		Param(0x20AD2830, "CanDie", Value::Bool(rxSettings.m_bCanDie)),
		Param(0x3BB30A13, "BoundingBoxType", Value::Int(rxSettings.m_iBBType)),
		Param(0xA3C980FF, "AnimTable", NameHash(rxSettings.m_xAnimTable)),
		Param(0x0035E57D, "Skin", NameHash(rxSettings.m_xSkin)),
		Param(0x3569B0EA, "GuardZoneDistance", Value::Float(rxSettings.m_fGuardZoneDistance)),
	};
	const std::pair<u32, const char*> axClient[] = {{0x4AFA21CB, "AccessorySkin"}, {0x8B07F20E, "LeftEyelidSkin"},
													{0x49699CA3, "RightEyelidSkin"}, {0x7825B531, "Texture"}};
	// Paired with axClient by index, so the two lists must keep the same order and length, and the
	// loop's 4 must follow them.
	const std::string* apxNames[] = {&rxSettings.m_xAccessorySkin, &rxSettings.m_xLeftEyelidSkin,
									 &rxSettings.m_xRightEyelidSkin, &rxSettings.m_xTexture};
	for (size_t i = 0; i < 4; ++i)
		if (!apxNames[i]->empty())
			xBlueprint.m_axParameters.push_back(Param(axClient[i].first, axClient[i].second, NameHash(*apxNames[i])));
	// Left and right alternate within each set: index 3 is the right skin of set 2.
	// m_axForcedEyeSkins must be filled in this order.
	const std::pair<u32, const char*> axForcedEyes[] = {{0x088A66E4, "ForcedEyeLeftSkin1"},  {0xF014382F, "ForcedEyeRightSkin1"},
														 {0x7C30CA8F, "ForcedEyeLeftSkin2"},  {0x8A04729A, "ForcedEyeRightSkin2"},
														 {0x860A95D1, "ForcedEyeLeftSkin3"},  {0x8FBAEDE6, "ForcedEyeRightSkin3"}};
	for (size_t i = 0; i < 6; ++i)
		if (!rxSettings.m_axForcedEyeSkins[i].empty())
			xBlueprint.m_axParameters.push_back(
				Param(axForcedEyes[i].first, axForcedEyes[i].second, NameHash(rxSettings.m_axForcedEyeSkins[i])));
	// The order is that of m_axWeapons. Each value is the hash of a weapon blueprint's name, the
	// same hash WeaponBlueprint gives its result, so equal names link the two.
	const std::pair<u32, const char*> axWeapons[] = {{0xD4D49E6A, "DashWeapon"}, {0xC63FB99C, "MeleeWeapon"},
													 {0x0A08479F, "RangedWeapon"}, {0xC69B2479, "StompWeapon"},
													 {0xEFAE2F42, "BerserkWeapon"}};
	for (size_t i = 0; i < 5; ++i)
		if (!rxSettings.m_axWeapons[i].empty())
			xBlueprint.m_axParameters.push_back(Param(axWeapons[i].first, axWeapons[i].second, NameHash(rxSettings.m_axWeapons[i])));
	// Here 0 means leave it out; for the optional settings below, a given 0 is still written.
	if (rxSettings.m_fMeleeBlockChance != 0.0f)
		xBlueprint.m_axParameters.push_back(Param(0xE7FE3C13, "MeleeBlockChance", Value::Float(rxSettings.m_fMeleeBlockChance)));
	if (rxSettings.m_fRangedBlockChance != 0.0f)
		xBlueprint.m_axParameters.push_back(Param(0x6B512C5A, "RangedBlockChance", Value::Float(rxSettings.m_fRangedBlockChance)));
	if (rxSettings.m_ofVisionRange)
		xBlueprint.m_axParameters.push_back(Param(0x2D5E1B05, "VisionRange", Value::Float(*rxSettings.m_ofVisionRange)));
	if (rxSettings.m_ofHearingSensitivity)
		xBlueprint.m_axParameters.push_back(
			Param(0x14F377B3, "HearingSensitivity", Value::Float(*rxSettings.m_ofHearingSensitivity)));
	// RangedWeapon occurs here and among the attacks with different hashes: 0x5068AD28 is the
	// carried item, 0x0A08479F the attack's weapon. The hash, not the name, tells them apart.
	const std::pair<u32, const char*> axItems[] = {{0xE53C0501, "Weapon"}, {0x5068AD28, "RangedWeapon"}, {0xE3BCAB05, "Tool"}};
	const std::string* apxItems[] = {&rxSettings.m_xWeapon, &rxSettings.m_xRangedWeapon, &rxSettings.m_xTool};
	for (size_t i = 0; i < 3; ++i)
		if (!apxItems[i]->empty())
			xBlueprint.m_axParameters.push_back(Param(axItems[i].first, axItems[i].second, NameHash(*apxItems[i])));
	const std::pair<u32, const char*> axDrops[] = {{0xDC1A3870, "PowerDropType"}, {0xC508FE5C, "MinNumberOfPowerDrops"},
												   {0xC508FD6E, "MaxNumberOfPowerDrops"}};
	const std::optional<s32>* apoiDrops[] = {&rxSettings.m_oiPowerDropType, &rxSettings.m_oiMinPowerDrops, &rxSettings.m_oiMaxPowerDrops};
	// One dereference tests whether the setting was given, two read it, so a drop type of 0 is
	// written when asked for.
	for (size_t i = 0; i < 3; ++i)
		if (*apoiDrops[i])
			xBlueprint.m_axParameters.push_back(Param(axDrops[i].first, axDrops[i].second, Value::Int(**apoiDrops[i])));
	return xBlueprint;
}

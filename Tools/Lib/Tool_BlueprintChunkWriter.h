#pragma once
// Writes the BLUE chunk as the engine reads it: the 16-byte chunk header (ID stored "EULB", version
// 0), the format version, the type count, and per type its hash, its blueprint count, its name and its
// blueprints. A blueprint: its version, hash, parent hash, name and parameters; a parameter: its hash,
// name and override type, from blueprint version 2 a template word, from version 3 its value count,
// then each value as its type and its encoding (version 0 has one value whose hash is a plain word).
// Strings are padded to 4 bytes with their terminator.
#include <optional>
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_BlueprintChunkWriter
{
public:
	struct Value
	{
		s32 m_iType = 0;
		u32 m_uBits = 0;		  // an int's, a float's or a hash's bits; a bool's 0 or 1
		std::string m_xText;	  // a hash's source text, a string's text
		bool m_bPresent = true; // a string's presence word

		static Value Int(s32 iValue);
		static Value Float(f32 fValue);
		static Value Bool(bool bValue);
		static Value Hash(u32 uHash, const std::string& xSource);
		static Value String(const std::string& xText, bool bPresent = true);
	};
	struct Parameter
	{
		u32 m_uHash = 0;
		std::string m_xName;
		s32 m_iOverride = 0;
		u32 m_uTemplate = 0;
		std::vector<Value> m_axValues;
	};
	struct Blueprint
	{
		s32 m_iVersion = 3;
		u32 m_uHash = 0;
		u32 m_uParentHash = 0;
		std::string m_xName;
		std::vector<Parameter> m_axParameters;
	};
	struct Type
	{
		u32 m_uHash = 0;
		std::string m_xName;
		std::vector<Blueprint> m_axBlueprints;
	};

	// An actor's blueprint (type kuActorType) with every parameter the server actor reads, by their
	// hashes; its hash is the name's.
	static constexpr u32 kuActorType = 0x3471FB4B;
	struct ActorSettings
	{
		std::string m_xName;
		f32 m_fHealth = 100.0f;
		s32 m_iAllegiance = 2;
		s32 m_aiReactions[5] = {0, 0, 0, 0, 0};
		s32 m_iBehaviourManager = 0;
		s32 m_iCharacterType = 0;
		bool m_bCanDie = false;
		s32 m_iBBType = 0;
		std::string m_xAnimTable;
		std::string m_xSkin;
		f32 m_fGuardZoneDistance = 0.0f;
		// The client's parameters, written only when named: the accessory and the two eyelid skins
		// and the model's texture.
		std::string m_xAccessorySkin;
		std::string m_xLeftEyelidSkin;
		std::string m_xRightEyelidSkin;
		std::string m_xTexture;
		// The forced eye models' skins, left and right, of animation flags 0x80, 0x100 and 0x200.
		std::string m_axForcedEyeSkins[6];
		// A non-player character's: the weapon blueprint of each attack (dash, melee, ranged, stomp,
		// berserk), written only when named, and its chances to block melee and ranged attacks,
		// written only when not 0.
		std::string m_axWeapons[5];
		f32 m_fMeleeBlockChance = 0.0f;
		f32 m_fRangedBlockChance = 0.0f;
		// Its senses: how far it sees and how keenly it hears, written only when given.
		std::optional<f32> m_ofVisionRange;
		std::optional<f32> m_ofHearingSensitivity;
		// The items it carries (hand weapon, ranged weapon, tool), written as name hashes only when
		// named, and its power drops on death (0 none, 1 small, other values large; the fewest and the
		// most), written only when given.
		std::string m_xWeapon;
		std::string m_xRangedWeapon;
		std::string m_xTool;
		std::optional<s32> m_oiPowerDropType;
		std::optional<s32> m_oiMinPowerDrops;
		std::optional<s32> m_oiMaxPowerDrops;
	};
	static Blueprint ActorBlueprint(const ActorSettings& rxSettings);

	// A weapon's blueprint (type kuWeaponType): its damage, the seconds between attacks and the
	// distances it is used at; its hash is the name's.
	static constexpr u32 kuWeaponType = 0xDFBB14C4;
	struct WeaponSettings
	{
		std::string m_xName;
		f32 m_fDamageDone = 0.0f;
		f32 m_fFireDelay = 0.0f;
		f32 m_fMaxDistance = 0.0f;
		f32 m_fMinDistance = 0.0f;
	};
	static Blueprint WeaponBlueprint(const WeaponSettings& rxSettings);

	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Type>& axTypes, s32 iFormat = 0);
};

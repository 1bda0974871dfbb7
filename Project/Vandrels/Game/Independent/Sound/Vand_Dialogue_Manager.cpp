#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

const Vand_Dialogue_NameHashMapping* Vand_Dialogue_Manager::s_pxCharacterRows = nullptr;
s32 Vand_Dialogue_Manager::s_iNumCharacterRows = 0;
bool (*Vand_Dialogue_Manager::s_pfnPlay)(u32, u32) = nullptr;
bool (*Vand_Dialogue_Manager::s_pfnIsPlaying)(u32) = nullptr;

const char* Vand_Dialogue_Manager::GetActionString(u32 eAction)
{
	switch (eAction)
	{
	case VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN:
		return "attacked_knockdown";
	case VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_JORV:
		return "attacked_knockdown_jorv";
	case VAND_DIALOGUE_ACTIONNAME_ATTACKED_KNOCKDOWN_TOVIK:
		return "attacked_knockdown_tovik";
	case VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED:
		return "enemy_defeated";
	case VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_COP:
		return "enemy_defeated_cop";
	case VAND_DIALOGUE_ACTIONNAME_ENEMY_DEFEATED_KID:
		return "enemy_defeated_kid";
	case VAND_DIALOGUE_ACTIONNAME_FROM_BUDDYPC_POSITIVE:
		return "from_buddypc_positive";
	case VAND_DIALOGUE_ACTIONNAME_REACT_COMBAT:
		return "react_combat";
	default:
		return "";
	}
}

s32 Vand_Dialogue_Manager::GetMappingIndexForChar(u32 uSkinHash)
{
	for (s32 i = 0; i < s_iNumCharacterRows; ++i)
		if (s_pxCharacterRows[i].m_uKelvoNameHash == uSkinHash)
			return i;
	return -1;
}

const char* Vand_Dialogue_Manager::GetDialogueVoxCharacterName(s32 iIndex)
{
	if (iIndex < 0 || iIndex >= s_iNumCharacterRows)
		return nullptr;
	return s_pxCharacterRows[iIndex].m_szVoxName;
}

// The name is cut to 63 characters, as the dialogue's event names are.
u32 Vand_Dialogue_Manager::FindDialogueEventHashForCharacterAction(const char* szCharacter, const char* szAction)
{
	if (!szCharacter || !szAction || !*szAction)
		return 0;
	char acName[64];
	std::snprintf(acName, sizeof(acName), "%s_global_%s", szCharacter, szAction);
	return Kelvo_GetHashID(acName);
}

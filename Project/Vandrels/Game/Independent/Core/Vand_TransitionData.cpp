/*
 * Copies character state between the live server entities and the transition record. Saving
 * empties the record, walks the four character lists and sets the valid bit last; loading checks
 * that bit and writes the stored values back into the characters then in the lists. The fourth
 * character's mob skins go through its own save and load handlers, while ammunition, calories and
 * gummi are copied directly.
 */
#include "Project/Vandrels/Game/Independent/Core/Vand_TransitionData.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

namespace
{
// Calls fnVisit(T&) for every object of a character list in list order; the walk holds the list's
// iteration count, so removals during it wait until it ends.
template <class T, class Visit> void ForEach(Kelvo_Hashed_List<T>& rxList, Visit&& fnVisit)
{
	for (Kelvo_Hashed_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
		fnVisit(*xIt.GetCurrent());
}
} // namespace

void Vand_TransitionData::Clear()
{
	// Zeroing the flag word also drops the valid bit, so LoadData does nothing until the next
	// SaveData.
	m_uFlags = 0;
	m_fTovikCalories = 0.0f;
	m_fTovikGummi = 0.0f;
	for (u32& ruAmmo : m_auJorvAmmo)
		ruAmmo = 0;
	for (u32& ruSkin : m_xMobSkinHashes)
		ruSkin = 0;
}

void Vand_TransitionData::SaveData()
{
	// Starting from zero means a character missing from this level leaves zeros instead of an
	// earlier save's values.
	Clear();
	ForEach(Vand_ServerEntity_Jorv::s_xList, [this](Vand_ServerEntity_Jorv& rxJorv) {
		for (u32 i = 0; i < kuNumAmmoTypes; ++i)
			m_auJorvAmmo[i] = rxJorv.GetAmmoCount(i);
		m_uFlags |= kuJorv;
	});
	ForEach(Vand_ServerEntity_Tovik::s_xList, [this](Vand_ServerEntity_Tovik& rxTovik) {
		m_fTovikCalories = rxTovik.m_fTovikCalories;
		m_fTovikGummi = rxTovik.m_fGummi;
		m_uFlags |= kuTovik;
	});
	ForEach(Vand_ServerEntity_Wenn::s_xList, [this](Vand_ServerEntity_Wenn&) { m_uFlags |= kuWenn; });
	ForEach(Vand_ServerEntity_Halda::s_xList, [this](Vand_ServerEntity_Halda& rxHalda) {
		rxHalda.HandleTransitionSave(m_xMobSkinHashes, kuNumMobSkins);
		m_uFlags |= kuHalda;
	});
	// Set even when no character was found. With only the second character present the word ends
	// as 0x80000000 | 0x40000000 = 0xC0000000.
	m_uFlags |= kuValid;
}

void Vand_TransitionData::LoadData() const
{
	if (!IsValid())
		return;
	ForEach(Vand_ServerEntity_Jorv::s_xList, [this](Vand_ServerEntity_Jorv& rxJorv) {
		for (u32 i = 0; i < kuNumAmmoTypes; ++i)
			rxJorv.m_auAmmoCounts[i] = m_auJorvAmmo[i];
	});
	ForEach(Vand_ServerEntity_Tovik::s_xList, [this](Vand_ServerEntity_Tovik& rxTovik) {
		rxTovik.m_fTovikCalories = m_fTovikCalories;
		rxTovik.m_fGummi = m_fTovikGummi;
	});
	ForEach(Vand_ServerEntity_Halda::s_xList,
			[this](Vand_ServerEntity_Halda& rxHalda) { rxHalda.HandleTransitionLoad(m_xMobSkinHashes, kuNumMobSkins); });
}

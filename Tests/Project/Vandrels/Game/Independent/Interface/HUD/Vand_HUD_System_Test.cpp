// The registry of the characters' HUDs: four slots taken in order by the four characters with a HUD,
// none for other entities, look-up by classification, and the slots freed again; a fifth registration
// answers null and unregistering a HUD that is in no slot changes nothing.
#include <memory>
#include <vector>

#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

namespace
{
// An entity whose classification the test chooses, the key by which the registry is searched.
class Character : public Vand_PhysicalObjectTest_Twin
{
public:
	// The physical-object base is virtual, so this most derived class has to construct it itself
	// with the same GUID.
	Character(u32 uGuid, u16 usClassification) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_PhysicalObjectTest_Twin(uGuid)
	{
		Classification = usClassification;
	}
};

// The slots are static and outlive a test, so each test starts with them empty and puts the
// earlier pointers back afterwards.
class Vand_HUDRegistry : public Vand_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Vand_PhysicalObjectTest::SetUp();
		for (Vand_Generic_HUD*& rpxSlot : Vand_HUD_System::s_apxPlayerSlots)
			m_apxSaved.push_back(rpxSlot), rpxSlot = nullptr;
	}
	void TearDown() override
	{
		// HUDs still registered are deleted before the characters, since a HUD refers to its
		// character through GetActor. Deleting an empty slot's null does nothing.
		for (int i = 0; i < Vand_HUD_System::kiNumSlots; ++i)
		{
			delete Vand_HUD_System::s_apxPlayerSlots[i];
			Vand_HUD_System::s_apxPlayerSlots[i] = m_apxSaved[size_t(i)];
		}
		m_apxCharacters.clear();
		Vand_PhysicalObjectTest::TearDown();
	}
	// GUIDs count up from 700 (700, 701, ...), so no two characters of a test share one. The
	// fixture owns them, and the returned pointer stays valid when the vector grows.
	Character* Make(u16 usClassification)
	{
		m_apxCharacters.push_back(std::make_unique<Character>(700 + u32(m_apxCharacters.size()), usClassification));
		return m_apxCharacters.back().get();
	}

	std::vector<Vand_Generic_HUD*> m_apxSaved;
	std::vector<std::unique_ptr<Character>> m_apxCharacters;
};
} // namespace

TEST_F(Vand_HUDRegistry, FourCharactersTakeTheFourSlotsAndAreFoundByClassification)
{
	// These refused registrations must use up no slot, as the loop below expects its first HUD in
	// slot 0.
	EXPECT_EQ(Vand_HUD_System::RegisterHUD(Make(0x800C)), nullptr) << "the fifth character has no HUD";
	EXPECT_EQ(Vand_HUD_System::RegisterHUD(Make(0x803E)), nullptr);
	EXPECT_EQ(Vand_HUD_System::RegisterHUD(nullptr), nullptr);
	const u16 ausHasHUD[] = {0x800D, 0x8009, 0x800B, 0x800A};
	Vand_Generic_HUD* apxHUD[4];
	for (int i = 0; i < 4; ++i)
	{
		Character* pxCharacter = Make(ausHasHUD[i]);
		apxHUD[i] = Vand_HUD_System::RegisterHUD(pxCharacter);
		ASSERT_NE(apxHUD[i], nullptr) << std::hex << ausHasHUD[i];
		EXPECT_EQ(apxHUD[i]->GetActor(), pxCharacter);
		EXPECT_EQ(Vand_HUD_System::s_apxPlayerSlots[i], apxHUD[i]) << "slots in order";
	}
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(Vand_HUD_System::GetCharacterHUD(ausHasHUD[i]), apxHUD[i]);
	EXPECT_EQ(Vand_HUD_System::GetCharacterHUD(0x800C), nullptr);
	EXPECT_EQ(Vand_HUD_System::RegisterHUD(Make(0x800A)), nullptr) << "all four slots taken";

	// Slot 1 holds 0x8009, the second one registered; the other three stay, leaving a gap in the
	// middle.
	Vand_HUD_System::UnregisterHUD(apxHUD[1]);
	EXPECT_EQ(Vand_HUD_System::s_apxPlayerSlots[1], nullptr);
	EXPECT_EQ(Vand_HUD_System::GetCharacterHUD(0x8009), nullptr);
	EXPECT_EQ(Vand_HUD_System::GetNumRegistered(), 3);
	// Built directly, it never enters a slot, though its classification is the one just removed.
	Vand_Generic_HUD xStray(Make(0x8009));
	Vand_HUD_System::UnregisterHUD(&xStray);
	Vand_HUD_System::UnregisterHUD(nullptr);
	EXPECT_EQ(Vand_HUD_System::GetNumRegistered(), 3) << "a HUD in no slot changes nothing";
	Vand_Generic_HUD* pxAgain = Vand_HUD_System::RegisterHUD(Make(0x8009));
	EXPECT_EQ(Vand_HUD_System::s_apxPlayerSlots[1], pxAgain) << "the first free slot";
}

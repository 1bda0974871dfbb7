// Material sounds: the table filled from events whose names hash to the table's hashes, played fire
// and forget; a slingshot impact told to the AI with its event's outer radius; missing events and
// types past the table play and tell nothing; the material type from the engine material's flags.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
// Runs material sounds from a level file to the AI's ears. A chunk writer builds the file in
// memory, the test sound system loads it, and the material system then fills its table from the
// loaded events. A recording registry stands in for the AI's, so the tests count what was heard
// separately from what is playing. The last test needs none of this and reads a material's type
// through the engine's material system.
typedef Tool_SoundEventChunkWriter W;
// The material table knows its events by hash alone, so the test makes up names that hash to these
// values.
constexpr u32 kuGrassImpact = 0x5B6709EC, kuHandGrab = 0x4568E74C, kuIceStep = 0xFEBA15AF;

struct Heard
{
	u32 m_uSource, m_uClassification, m_uType;
	// Kept by value, since the reference given to RegisterSound need only last for the call.
	Kelvo_Vector_3 m_xPosition;
	f32 m_fRange;
};
class RecordingRegistry : public Quor_Sound_Registry
{
public:
	void RegisterSound(u32 uSource, u32 uClassification, const Kelvo_Vector_3& xPosition, f32 fRange, u32 uType) override
	{
		// The braces follow the order of Heard's fields, where the type comes third, and not the
		// order of the parameters, where it comes last.
		m_axHeard.push_back({uSource, uClassification, uType, xPosition, fRange});
	}
	std::vector<Heard> m_axHeard;
};

class Vand_MaterialSoundTest : public ::testing::Test
{
protected:
	// The constructor's body runs once the members exist and the destructor's body before they go,
	// so the global pointer never refers to a dead registry.
	Vand_MaterialSoundTest() { Quor_System::s_pxSoundRegistry = &m_xRegistry; }
	~Vand_MaterialSoundTest() override { Quor_System::s_pxSoundRegistry = nullptr; }

	Test_SoundSystem m_xSound{{{300, "blip_tone", 440.0f, 0.05f}}};
	RecordingRegistry m_xRegistry;
};
} // namespace

TEST_F(Vand_MaterialSoundTest, EntriesPlayTheirEventsAndAnImpactIsHeardByTheAI)
{
	Tool_ChunkWriter w;
	W::Sample xBlip;
	// The chain has two hashes: an event's item names the sample by "blip", and the sample names
	// the sound by "blip_tone", the one m_xSound was given.
	xBlip.m_xName = "blip", xBlip.m_uSoundHash = Kelvo_GetHashID("blip_tone");
	W::WriteSample(w, xBlip);
	for (u32 uHash : {kuGrassImpact, kuHandGrab, kuIceStep})
	{
		W::Event x;
		x.m_xName = W::NameWithHash("material_", uHash);
		// Stops here if the made-up name misses its hash, which would otherwise show up later as
		// an event missing from the table.
		ASSERT_EQ(Kelvo_GetHashID(x.m_xName.c_str()), uHash) << x.m_xName;
		x.m_axItems = {{Kelvo_GetHashID("blip"), 0}};
		// Comes back below as the range at which the AI hears the impact.
		x.m_fOuterRadius = 12.0f;
		W::WriteEvent(w, x);
	}
	w.Terminator();
	ASSERT_TRUE(m_xSound.LoadLevelFile(w.Data()));
	// Must follow the load, as the table is filled from the events then present.
	Vand_Material_Sound_System::PostLoad_Initialise();
	const Kelvo_Sound_Event* pxGrab = Vand_Material_Sound_System::GetMaterialSoundEvent(VAND_MATERIAL_TYPE_DEFAULT, VAND_MATERIAL_SOUND_HAND_GRAB);
	ASSERT_NE(pxGrab, nullptr);
	// One hand grab event serves every material, so each type must give the same pointer.
	for (u32 uType = 0; uType < VAND_NUM_MATERIAL_TYPES; ++uType)
		EXPECT_EQ(Vand_Material_Sound_System::GetMaterialSoundEvent(VAND_MATERIAL_TYPE(uType), VAND_MATERIAL_SOUND_HAND_GRAB), pxGrab);
	EXPECT_NE(Vand_Material_Sound_System::GetMaterialSoundEvent(VAND_MATERIAL_TYPE_ICE, VAND_MATERIAL_SOUND_LIGHT_FOOTSTEP), nullptr);

	const Kelvo_Vector_3 xWhere(1.0f, 2.0f, 3.0f);
	Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE_GRASS, VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT, &xWhere, 4242, 1.0f);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 1);
	ASSERT_EQ(m_xRegistry.m_axHeard.size(), 1u);
	EXPECT_EQ(m_xRegistry.m_axHeard[0].m_uSource, 4242u);
	EXPECT_EQ(m_xRegistry.m_axHeard[0].m_uClassification, 0u);
	EXPECT_EQ(m_xRegistry.m_axHeard[0].m_uType, 2u);
	EXPECT_EQ(m_xRegistry.m_axHeard[0].m_fRange, 12.0f);
	EXPECT_EQ(m_xRegistry.m_axHeard[0].m_xPosition.z, 3.0f);
	// A footstep is not told; a missing event and a type past the table play and tell nothing.
	Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE_ICE, VAND_MATERIAL_SOUND_LIGHT_FOOTSTEP, &xWhere, 1, 1.0f);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 2);
	// No event was written for a metal impact, and 14 lies past the table. Both counts therefore
	// stay as they were: two events in use, from the grass impact and the ice footstep, and one
	// sound heard.
	Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE_METAL, VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT, &xWhere, 1, 1.0f);
	Vand_Material_Sound_System::PlayEvent(VAND_MATERIAL_TYPE(14), VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT, &xWhere, 1, 1.0f);
	EXPECT_EQ(Vand_Material_Sound_System::GetMaterialSoundEvent(VAND_MATERIAL_TYPE(14), VAND_MATERIAL_SOUND_LIGHT_FOOTSTEP), nullptr);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 2);
	EXPECT_EQ(m_xRegistry.m_axHeard.size(), 1u);
}

TEST(Vand_MaterialSystem, TheMaterialTypeIsTheLowByteOfTheProjectFlags)
{
	Kelvo_Texture_Management::Initialise(); // materials are made under its reset group
	Kelvo_Material_System::Initialise();
	const s32 iID = Kelvo_Material_System::CreateMaterial(0);
	ASSERT_NE(iID, -1);
	// The low byte of 0x30C is 0x0C, the ice type; the 0x300 above it must be ignored.
	Kelvo_Material_System::GetMaterial(iID)->m_uProjectFlags = 0x30C;
	EXPECT_EQ(Vand_Material_System::GetMaterialTypeFromMaterialID(s16(iID)), VAND_MATERIAL_TYPE_ICE);
	// No material was made under the next id, so the lookup falls back to the default type, as it
	// does for -1.
	EXPECT_EQ(Vand_Material_System::GetMaterialTypeFromMaterialID(s16(iID + 1)), VAND_MATERIAL_TYPE_DEFAULT);
	EXPECT_EQ(Vand_Material_System::GetMaterialTypeFromMaterialID(-1), VAND_MATERIAL_TYPE_DEFAULT);
	// Shut down in the reverse order of the start, materials before the texture management they
	// were made under.
	Kelvo_Material_System::Shutdown();
	Kelvo_Texture_Management::Shutdown();
}

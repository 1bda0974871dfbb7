// The destructible light: the server's start, its block in versions 4 and 5 (and another), its client
// update, and the client's photon and corona made, moved, recoloured and removed by client updates
// and the object's health.
#include "Tests/Kelvo/Independent/Entity/Lights/Kelvo_LightsTest.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_DestructibleLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_ServerEntity_DestructibleLight DL;
typedef Kelvo_ClientEntity_DestructibleLight CDL;
typedef Kelvo_Message_DestructibleLight_ClientUpdate Update;
typedef Tool_LightWriter Writer;
typedef Kelvo_Vector_3 V;
typedef std::vector<u8> Bytes;

// A light block with every field set apart from the defaults.
Writer::Destructible Block_DestructibleLight(s32 iVersion, u32 uFlags)
{
	Writer::Destructible x;
	x.m_iVersion = iVersion;
	x.m_afColour[0] = 255.0f;
	x.m_afColour[1] = 64.0f;
	x.m_afColour[2] = 0.0f;
	x.m_fRange = 6.0f;
	x.m_fBrightness = 2.0f;
	// Pairs of minimum and maximum for x, y and z, the same order the Kelvo_Bounding_Box
	// constructor takes, so the tests can compare the box read with Kelvo_Bounding_Box(-1, 1, -2,
	// 0, -3, 3).
	const f32 afBox[6] = {-1, 1, -2, 0, -3, 3};
	std::memcpy(x.m_afBox, afBox, sizeof(afBox));
	x.m_fCoronaRadius = 0.75f;
	x.m_uCoronaTexture = 0xC0C0;
	x.m_uFlags = uFlags;
	return x;
}

// A client update of a light at the place with the colour, brightness and light flags.
Update LightUpdate(const V& xPosition, f32 fR, f32 fG, f32 fB, f32 fBrightness, u8 ucFlags, f32 fHealth = 1.0f)
{
	Update x;
	// Clears the whole message first, so that fields not set below, such as the corona texture,
	// and the bytes after the flags go out as zero instead of stack contents. The cast to void*
	// keeps compilers from warning about a memset over a class type.
	std::memset(static_cast<void*>(&x), 0, sizeof(x));
	// The identity rotation; the zeros left by the memset would not be a valid quaternion.
	x.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
	x.m_xPosition.Set(xPosition);
	x.m_fHealth = fHealth;
	x.m_fAnimEndTime = 1.0f;
	x.m_uParentGuid = 999;
	x.m_fRange = 5.0f;
	x.m_fR = fR;
	x.m_fG = fG;
	x.m_fB = fB;
	x.m_fBrightness = fBrightness;
	x.m_xBoundingBox.Set(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1));
	x.m_fCoronaRadius = 0.4f;
	// These are the message's one-byte kuc flags, not the 32-bit flags of the chunk block that
	// Block_DestructibleLight takes.
	x.m_ucDestLightFlags = ucFlags;
	return x;
}

// Adds client lights with a chosen GUID to the shared fixture, which supplies the photon system,
// the corona handler and the counts of what is in use.
class Kelvo_DestructibleLight : public Kelvo_LightsTest
{
protected:
	static CDL* MakeClient(u32 uGuid)
	{
		// The client constructor is given no GUID and picks it up from this static, so it has to
		// be set right before the new.
		Kelvo_Entity_System::NextClientGuid = uGuid;
		return new CDL;
	}
};
} // namespace

TEST_F(Kelvo_DestructibleLight, StartsDestructibleAndStaticWithTheDefaults)
{
	DL* pxLight = new DL;
	EXPECT_EQ(pxLight->GetClassification(), 9);
	EXPECT_EQ(DL::s_xList.Find(pxLight->GetGuid()), pxLight);
	EXPECT_EQ(pxLight->m_fRange, 8.0f);
	// Three channels of 128 each; the block test below checks red and green singly.
	EXPECT_EQ(pxLight->m_fR + pxLight->m_fG + pxLight->m_fB, 384.0f);
	EXPECT_EQ(pxLight->m_fBrightness, 1.0f);
	EXPECT_EQ(pxLight->m_fCoronaRadius, 0.5f);
	EXPECT_EQ(pxLight->m_uDestructibleLightFlags, 0u);
	EXPECT_EQ(pxLight->m_fHealth, 1.0f);
	// m_uFlags holds the entity's general flags and is separate from m_uDestructibleLightFlags,
	// which starts empty.
	EXPECT_NE(pxLight->m_uFlags & DL::kuIsDestructible, 0u);
	ASSERT_NE(pxLight->m_pxDynamicObject, nullptr);
	EXPECT_EQ(pxLight->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_STATIC);
	EXPECT_TRUE(pxLight->m_pxDynamicObject->m_pxRigidBodyInstance->m_bIgnore) << "the physics step passes it over";
	// Even 90, the update that the server light itself sends, is not taken when it is delivered to
	// the server light.
	for (u16 usID : {2, 3, 90})
		EXPECT_FALSE(Deliver(*pxLight, usID)) << usID;
	// Kept because the light cannot be asked for its GUID once deleted; the lookup after the
	// delete shows that the destructor takes it off the list.
	const u32 uGuid = pxLight->GetGuid();
	delete pxLight;
	EXPECT_EQ(DL::s_xList.Find(uGuid), nullptr);
}

// Versions 4 and 5 read the 60 bytes, bit 28 only at 5; another version is its word alone. After every
// read an object without shape file and skin collides with nothing; a block cut short fails.
TEST_F(Kelvo_DestructibleLight, ReadsItsBlockByVersionAndSwitchesCollisionsByTheModel)
{
	const u32 uAll = Writer::kuHasCorona | Writer::kuUseBoundingBox | Writer::kuCoronaDontFadeWithDistance | Writer::kuDontLightEnv;
	const struct
	{
		s32 m_iVersion;
		u32 m_uSkin;
		size_t m_uRead;
		u32 m_uFlags;
		bool m_bNoCollisions;
	} axCases[] = {
		{5, 0, 60, uAll, true},
		{4, 0, 60, uAll & ~DL::kuDontLightEnv, true},
		{4, 0x5C1, 60, uAll & ~DL::kuDontLightEnv, false},
		{3, 0, 4, 0, true},
		{6, 0x5C1, 4, 0, false},
	};
	for (const auto& rxCase : axCases)
	{
		DL* pxLight = new DL;
		// Set before the read, because the read decides on collisions by the model the light has
		// at that moment.
		pxLight->m_uSkinID = rxCase.m_uSkin;
		// Starts the flag at the opposite of the expected result, so a read that leaves it alone
		// fails. The skinless version 5 case expects no collisions and therefore starts with
		// collisions on.
		pxLight->SetNoCollisionsFlag(!rxCase.m_bNoCollisions);
		size_t uRead = 0;
		EXPECT_TRUE(Read(*pxLight, Writer::DestructibleBlock(Block_DestructibleLight(rxCase.m_iVersion, uAll)), &uRead));
		EXPECT_EQ(uRead, rxCase.m_uRead) << rxCase.m_iVersion;
		EXPECT_EQ(pxLight->m_uDestructibleLightFlags, rxCase.m_uFlags) << rxCase.m_iVersion;
		EXPECT_EQ((pxLight->m_uPhysicalObjectFlags & DL::kuFlagNoCollisions) != 0, rxCase.m_bNoCollisions) << rxCase.m_iVersion;
		// A read of 60 bytes takes the fields, while a read of 4 takes the version word alone and
		// must leave the constructor's values, range 8 and colour 128.
		const bool bRead = rxCase.m_uRead == 60;
		EXPECT_EQ(pxLight->m_fRange, bRead ? 6.0f : 8.0f);
		EXPECT_EQ(pxLight->m_fR, bRead ? 255.0f : 128.0f);
		EXPECT_EQ(pxLight->m_fG, bRead ? 64.0f : 128.0f) << "the colour comes before the range";
		if (bRead)
		{
			EXPECT_EQ(pxLight->m_fBrightness, 2.0f);
			EXPECT_TRUE(Test_Near(pxLight->m_xBoundingBox, Kelvo_Bounding_Box(-1, 1, -2, 0, -3, 3)));
			EXPECT_EQ(pxLight->m_fCoronaRadius, 0.75f);
			EXPECT_EQ(pxLight->m_uCoronaTexture, 0xC0C0u);
		}
		delete pxLight;
	}
	DL* pxLight = new DL;
	Bytes aucShort = Writer::DestructibleBlock(Block_DestructibleLight(5, uAll));
	// One byte less than the full 60, so only the last field is incomplete; the range, which lies
	// well before it, must still keep its default.
	aucShort.resize(59);
	EXPECT_FALSE(Read(*pxLight, aucShort));
	EXPECT_EQ(pxLight->m_fRange, 8.0f) << "nothing taken from a block cut short";
	delete pxLight;
}

// The block written is version 5, as the writer lays it out, and reads back into another light.
TEST_F(Kelvo_DestructibleLight, WritesVersionFiveThatReadsBack)
{
	DL* pxLight = new DL;
	const Writer::Destructible xBlock = Block_DestructibleLight(5, Writer::kuHasCorona | Writer::kuDontLightEnv);
	ASSERT_TRUE(Read(*pxLight, Writer::DestructibleBlock(xBlock)));
	// Fifteen words of 4 bytes: version, three colours, range, brightness, six box values, corona
	// radius, corona texture and flags.
	EXPECT_EQ(pxLight->GetChunkBufferSize(), 60u);
	// Fill also checks that the cursor ends exactly at the size reported, so a field added to the
	// block has to be added to GetChunkBufferSize as well.
	EXPECT_EQ(Fill(*pxLight), Writer::DestructibleBlock(xBlock));
	delete pxLight;
}

// Message 90: the physics object's 68 bytes, the light's fields, bytes 121 to 123 zero; guaranteed
// only at a health of exactly 0.
TEST_F(Kelvo_DestructibleLight, SendsItsSettingsWithEveryClientUpdate)
{
	DL* pxLight = new DL;
	ASSERT_TRUE(Read(*pxLight, Writer::DestructibleBlock(Block_DestructibleLight(5, Writer::kuHasCorona | Writer::kuCoronaDontFadeWithDistance))));
	pxLight->SetPosition(V(1, -2, 3));
	// The twin stands at the receiving end and keeps each message sent for this light, so the
	// payload can be checked byte by byte.
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxLight);
	for (const f32 fHealth : {1.0f, 0.5f, 0.0f, -1.0f})
	{
		pxLight->SetHealth(fHealth);
		pxLight->MakeClientUpdateMessage();
		ASSERT_EQ(pxTwin->m_axReceived.size(), 1u);
		const Kelvo_PhysicalObjectTest_Received& rxGot = pxTwin->Last();
		EXPECT_EQ(rxGot.m_usMsgID, 90);
		EXPECT_EQ(rxGot.m_usClassification, 9);
		ASSERT_EQ(rxGot.m_aucPayload.size(), 124u);
		// The -1 case separates a test for exactly 0 from one for 0 or below: at -1 the update is
		// not guaranteed.
		EXPECT_EQ(rxGot.m_bGuaranteed, fHealth == 0.0f) << fHealth;
		// The reference for the first 68 bytes is filled from the same light after the health is
		// set, so it carries the same health and position as the message.
		Kelvo_Message_PhysicalObject_ClientUpdate xPhysical;
		pxLight->FillClientUpdate(xPhysical);
		EXPECT_EQ(0, std::memcmp(rxGot.m_aucPayload.data(), &xPhysical, 68));
		const Update& rxUpdate = rxGot.As<Update>();
		EXPECT_EQ(rxUpdate.m_xPosition.Get(), V(1, -2, 3));
		EXPECT_EQ(f32(rxUpdate.m_fRange), 6.0f);
		EXPECT_EQ(f32(rxUpdate.m_fR), 255.0f);
		EXPECT_EQ(f32(rxUpdate.m_fBrightness), 2.0f);
		EXPECT_TRUE(Test_Near(rxUpdate.m_xBoundingBox.Get(), Kelvo_Bounding_Box(-1, 1, -2, 0, -3, 3)));
		EXPECT_EQ(u32(rxUpdate.m_uCoronaTexture), 0xC0C0u);
		EXPECT_EQ(rxUpdate.m_ucDestLightFlags, Update::kucHasCorona | Update::kucCoronaDontFadeWithDistance);
		// The OR is 0 only if all three bytes are 0.
		EXPECT_EQ(rxGot.m_aucPayload[121] | rxGot.m_aucPayload[122] | rxGot.m_aucPayload[123], 0);
		// Emptied on each pass, since the check above expects exactly one message per update.
		pxTwin->m_axReceived.clear();
	}
}

// Photon colours are colour x brightness / 255 x 0.5, coronas' twice that capped at 1.
TEST_F(Kelvo_DestructibleLight, ColoursThePhotonAndTheCoronaByBrightness)
{
	const struct
	{
		f32 m_fBrightness;
		f32 m_fPhotonRed, m_fCoronaRed;
	} axCases[] = {{1.0f, 0.5f, 1.0f}, {2.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.5f}};
	u32 uGuid = 500;
	for (const auto& rxCase : axCases)
	{
		CDL* pxClient = MakeClient(uGuid++);
		EXPECT_TRUE(Deliver(*pxClient, 90, Payload(LightUpdate(V(0, 0, 0), 255, 0, 0, rxCase.m_fBrightness, Update::kucHasCorona))));
		ASSERT_NE(pxClient->m_pxPhoton, nullptr);
		EXPECT_FLOAT_EQ(pxClient->m_pxPhoton->m_fR, rxCase.m_fPhotonRed) << rxCase.m_fBrightness;
		EXPECT_EQ(pxClient->m_pxPhoton->m_fG + pxClient->m_pxPhoton->m_fB, 0.0f);
		ASSERT_NE(Corona(pxClient->m_iCoronaHandle), nullptr);
		EXPECT_FLOAT_EQ(Corona(pxClient->m_iCoronaHandle)->m_fRed, rxCase.m_fCoronaRed) << rxCase.m_fBrightness;
		// The colours passed here are final photon values, with no brightness applied: green 0.7
		// reaches the photon as it is, while the corona doubles red 0.2 to 0.4 and caps green 1.4
		// at 1.
		pxClient->SetPhotonAndCoronaColour(0.2f, 0.7f, 0.0f);
		EXPECT_EQ(pxClient->m_pxPhoton->m_fG, 0.7f);
		EXPECT_FLOAT_EQ(Corona(pxClient->m_iCoronaHandle)->m_fRed, 0.4f);
		EXPECT_EQ(Corona(pxClient->m_iCoronaHandle)->m_fGreen, 1.0f);
		delete pxClient;
	}
	EXPECT_EQ(Photons(), 0u);
	EXPECT_EQ(Coronas(), 0u) << "the destructor frees both";
}

// The first update with health above 0 makes the photon with its box; later ones move and recolour it
// and leave its box; the corona follows the corona bit (a new one after it was off); health 0 or below
// removes both at the next update and keeps them away until the health rises.
TEST_F(Kelvo_DestructibleLight, UpdatesMakeMoveAndRemoveThePhotonAndCorona)
{
	CDL* pxClient = MakeClient(510);
	EXPECT_EQ(pxClient->GetClassification(), 9);
	EXPECT_EQ(CDL::s_xDestructibleLightList.Find(510), pxClient);
	EXPECT_FALSE(Deliver(*pxClient, 91));
	// One byte short of the 124 of a full update. The message still counts as handled, unlike 91
	// above, but no photon is made from it.
	EXPECT_TRUE(Deliver(*pxClient, 90, Bytes(123, 0))) << "a short payload counts as none";
	EXPECT_EQ(pxClient->m_pxPhoton, nullptr);

	Update xFirst = LightUpdate(V(1, -1, 2), 100, 50, 0, 1.0f,
								Update::kucHasCorona | Update::kucUseBoundingBox | Update::kucDontLightEnv | Update::kucCoronaDontFadeWithDistance);
	xFirst.m_uCoronaTexture = 0xFEED;
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(xFirst)));
	// Kept to show that later updates change this same photon and do not replace it.
	Kelvo_Photon* pxPhoton = pxClient->m_pxPhoton;
	ASSERT_NE(pxPhoton, nullptr);
	EXPECT_EQ(pxPhoton->m_xPosition, V(1, -1, 2));
	EXPECT_EQ(pxPhoton->m_fRange, 5.0f);
	EXPECT_EQ(pxPhoton->m_uFlags, Kelvo_Photon::kuActive | Kelvo_Photon::kuUseBoundingBox | Kelvo_Photon::kuDontLightEnv);
	const s32 iCorona = pxClient->m_iCoronaHandle;
	ASSERT_NE(Corona(iCorona), nullptr);
	EXPECT_EQ(Corona(iCorona)->m_xPosition, V(1, -1, 2));
	EXPECT_TRUE(Corona(iCorona)->m_bPositionUpdatedThisFrame);
	EXPECT_EQ(Corona(iCorona)->m_fRadius, 0.4f);
	EXPECT_EQ(Corona(iCorona)->m_iTextureIndex, -1) << "an unknown texture hash";
	EXPECT_TRUE(Corona(iCorona)->m_bDoNotFadeOutWithDistance);

	// Clears all the light flags and brings a larger box, to show which of the first update's
	// settings can still change.
	Update xLater = LightUpdate(V(4, -1, 2), 0, 0, 255, 1.0f, 0);
	xLater.m_fRange = 7.0f;
	xLater.m_xBoundingBox.Set(Kelvo_Bounding_Box(-9, 9, -9, 9, -9, 9));
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(xLater)));
	EXPECT_EQ(pxClient->m_pxPhoton, pxPhoton);
	EXPECT_EQ(pxPhoton->m_xPosition, V(4, -1, 2));
	EXPECT_EQ(pxPhoton->m_fRange, 7.0f);
	EXPECT_FLOAT_EQ(pxPhoton->m_fB, 0.5f);
	// The environment flag follows the latest update and is now off, whereas the box flag stays
	// although this update did not set it.
	EXPECT_EQ(pxPhoton->m_uFlags, Kelvo_Photon::kuActive | Kelvo_Photon::kuUseBoundingBox) << "the box flag of the first";
	EXPECT_TRUE(Test_Near(pxPhoton->m_xBoundingBox, Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1)));
	EXPECT_EQ(pxClient->m_iCoronaHandle, -1);
	EXPECT_EQ(Coronas(), 0u);
	// Also brings the photon back to (1, -1, 2), the place checked after the update with health 0
	// below.
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(xFirst)));
	EXPECT_NE(Corona(pxClient->m_iCoronaHandle), nullptr) << "a new corona";

	// A corona the handler lost is passed over; its handle stays.
	Kelvo_Corona_System::s_xHandler.Reset();
	const s32 iLost = pxClient->m_iCoronaHandle;
	// The corona bit is set, but the handle is not -1, so the light takes its corona as existing
	// and makes no new one.
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(xFirst)));
	EXPECT_EQ(pxClient->m_iCoronaHandle, iLost);
	EXPECT_EQ(Coronas(), 0u);
	// With the handle back at -1, the next update with the corona bit makes a corona again.
	pxClient->m_iCoronaHandle = -1;
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(xFirst)));

	// Health 0: the update leaves the light alone; the client update removes both.
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(LightUpdate(V(8, 0, 0), 0, 255, 0, 1.0f, Update::kucHasCorona, 0.0f))));
	// Still the place from xFirst and not (8, 0, 0): the message sets the health but skips the
	// photon, which lives on until Update runs.
	EXPECT_EQ(pxPhoton->m_xPosition, V(1, -1, 2));
	// Removal happens here and not in the message handler. From this call on pxPhoton no longer
	// belongs to the light, so the checks below go through m_pxPhoton.
	pxClient->Update();
	EXPECT_EQ(pxClient->m_pxPhoton, nullptr);
	EXPECT_EQ(pxClient->m_iCoronaHandle, -1);
	EXPECT_EQ(Photons(), 0u);
	EXPECT_EQ(Coronas(), 0u);
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(LightUpdate(V(8, 0, 0), 0, 255, 0, 1.0f, Update::kucHasCorona, -1.0f))));
	EXPECT_EQ(pxClient->m_pxPhoton, nullptr);
	// Any health above 0 is enough, not just full health; photon and corona are made anew at the
	// place in this update.
	EXPECT_TRUE(Deliver(*pxClient, 90, Payload(LightUpdate(V(8, 0, 0), 0, 255, 0, 1.0f, Update::kucHasCorona, 0.5f))));
	ASSERT_NE(pxClient->m_pxPhoton, nullptr) << "back with the health";
	EXPECT_EQ(pxClient->m_pxPhoton->m_xPosition, V(8, 0, 0));
	EXPECT_EQ(Coronas(), 1u);
}

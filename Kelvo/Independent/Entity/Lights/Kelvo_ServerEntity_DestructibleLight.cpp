/*
 * Carries one set of light settings between the members, the chunk record and the client update
 * message. The buffer functions wrap their cursor in a stream and use the stream functions, so the
 * record's layout stands in one reader and one writer that have to agree. Messages are built in
 * steps: FillLightUpdate fills a payload, CreateLightMessage allocates the message around it,
 * CreateClientUpdateMessage picks the delivery and MakeClientUpdateMessage sends it.
 */
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_DestructibleLight.h"

#include <cstring>
#include <iterator>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_DestructibleLight> Kelvo_ServerEntity_DestructibleLight::s_xList(
	Kelvo_ServerEntity_DestructibleLight::kuHashSize);

namespace
{
typedef Kelvo_Message_DestructibleLight_ClientUpdate LightUpdate;

// The block's flag bits and the client update's, in the same order.
constexpr u32 g_auBlockFlags[] = {Kelvo_ServerEntity_DestructibleLight::kuHasCorona,
								  Kelvo_ServerEntity_DestructibleLight::kuUseBoundingBox,
								  Kelvo_ServerEntity_DestructibleLight::kuCoronaDontFadeWithDistance,
								  Kelvo_ServerEntity_DestructibleLight::kuDontLightEnv};
// Paired by index with g_auBlockFlags: FillLightUpdate runs over the length of that table and
// indexes this one too, so a flag added to one needs its partner at the same place in the other.
constexpr u8 g_aucUpdateFlags[] = {LightUpdate::kucHasCorona, LightUpdate::kucUseBoundingBox,
								   LightUpdate::kucCoronaDontFadeWithDistance, LightUpdate::kucDontLightEnv};
} // namespace

Kelvo_ServerEntity_DestructibleLight::Kelvo_ServerEntity_DestructibleLight() : Kelvo_ServerEntity_PhysicalObject(-1)
{
	m_uFlags |= kuIsDestructible;
	m_fHealth = 1.0f;
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	SetupPhysicsObject(KELVO_PHYSICS_OBJECT_STATIC, true);
	// The pointer is tested so that a light without a dynamic object still constructs.
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
}

Kelvo_ServerEntity_DestructibleLight::~Kelvo_ServerEntity_DestructibleLight() { s_xList.Remove(this); }

void Kelvo_ServerEntity_DestructibleLight::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion == 4 || iVersion == 5)
	{
		// The fields go into locals first, so a record cut short leaves the light's settings as
		// they were.
		f32 fR = 0.0f, fG = 0.0f, fB = 0.0f, fRange = 0.0f, fBrightness = 0.0f, fCoronaRadius = 0.0f;
		Kelvo_Bounding_Box xBox;
		u32 uTexture = 0, uFlags = 0;
		rxStream >> fR >> fG >> fB >> fRange >> fBrightness >> xBox >> fCoronaRadius >> uTexture >> uFlags;
		if (rxStream.HasReadFailed())
			return;
		m_fR = fR;
		m_fG = fG;
		m_fB = fB;
		m_fRange = fRange;
		m_fBrightness = fBrightness;
		m_xBoundingBox = xBox;
		m_fCoronaRadius = fCoronaRadius;
		m_uCoronaTexture = uTexture;
		// Bits that the version does not define keep their present value. A version 4 word of
		// 0xF0000000 is read through the mask 0xE0000000, so bit 28 stays as the object had it.
		const u32 uRead = kuHasCorona | kuUseBoundingBox | kuCoronaDontFadeWithDistance | (iVersion == 5 ? kuDontLightEnv : 0);
		m_uDestructibleLightFlags = (m_uDestructibleLightFlags & ~uRead) | (uFlags & uRead);
	}
	if (rxStream.HasReadFailed())
		return;
	// The file and skin IDs are not in this block, so they must be set before the read for this
	// test to see them.
	SetNoCollisionsFlag(m_uFileID == 0 && m_uSkinID == 0);
}

void Kelvo_ServerEntity_DestructibleLight::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiBlockVersion << m_fR << m_fG << m_fB << m_fRange << m_fBrightness << m_xBoundingBox;
	rxStream << m_fCoronaRadius << m_uCoronaTexture
			 << (m_uDestructibleLightFlags & (kuHasCorona | kuUseBoundingBox | kuCoronaDontFadeWithDistance | kuDontLightEnv));
}

void Kelvo_ServerEntity_DestructibleLight::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	// The read is called by its qualified name, so a class that overrides it with a longer record
	// still gets just this block here.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	Kelvo_ServerEntity_DestructibleLight::ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Kelvo_ServerEntity_DestructibleLight::FillInChunkBuffer(char*& rpcCursor)
{
	// The record fills the given size exactly: 4 bytes of version, 20 for five floats, 24 for the
	// box and 12 for the corona's radius, texture and the flags make 60.
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, kuBlockSize);
	Kelvo_ServerEntity_DestructibleLight::WriteToChunkStream(xStream);
}

void Kelvo_ServerEntity_DestructibleLight::FillLightUpdate(LightUpdate& rxUpdate) const
{
	// Clearing has to come before FillClientUpdate, or it would wipe the physics object's part of
	// the update.
	std::memset(static_cast<void*>(&rxUpdate), 0, sizeof(rxUpdate));
	FillClientUpdate(rxUpdate);
	rxUpdate.m_fRange = m_fRange;
	rxUpdate.m_fR = m_fR;
	rxUpdate.m_fG = m_fG;
	rxUpdate.m_fB = m_fB;
	rxUpdate.m_fBrightness = m_fBrightness;
	rxUpdate.m_xBoundingBox.Set(m_xBoundingBox);
	rxUpdate.m_fCoronaRadius = m_fCoronaRadius;
	rxUpdate.m_uCoronaTexture = m_uCoronaTexture;
	u8 ucFlags = 0;
	for (size_t i = 0; i < std::size(g_auBlockFlags); ++i)
		if (m_uDestructibleLightFlags & g_auBlockFlags[i])
			ucFlags |= g_aucUpdateFlags[i];
	rxUpdate.m_ucDestLightFlags = ucFlags;
}

Kelvo_Message* Kelvo_ServerEntity_DestructibleLight::CreateLightMessage(u16 usMsgID, u32 uPayloadSize) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uPayloadSize, GetClassification(), nullptr);
	// Only the leading LightUpdate is filled; a caller that asks for a larger payload has to write
	// the rest itself.
	if (pxMsg)
		FillLightUpdate(*pxMsg->GetPayloadToFill<LightUpdate>());
	return pxMsg;
}

Kelvo_Message* Kelvo_ServerEntity_DestructibleLight::CreateClientUpdateMessage() const
{
	Kelvo_Message* pxMsg = CreateLightMessage(MSG_CLIENT_UPDATE, sizeof(LightUpdate));
	// The client puts the light out when it learns of health 0, so losing this update would leave
	// it lit.
	if (pxMsg && m_fHealth == 0.0f)
		pxMsg->UseGuaranteedDelivery();
	return pxMsg;
}

void Kelvo_ServerEntity_DestructibleLight::MakeClientUpdateMessage()
{
	if (Kelvo_Message* pxMsg = CreateClientUpdateMessage())
		Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

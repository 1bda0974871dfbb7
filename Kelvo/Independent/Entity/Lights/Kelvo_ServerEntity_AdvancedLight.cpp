/*
 * Holds the authoritative settings of an advanced light, loads and saves them as a versioned
 * block, and sends them to clients. A client that requests creation gets every setting in one
 * message; after that, client updates carry only the base light's data and the on/off bit.
 * Activation messages change just the flag that both kinds of message report. Update keeps the
 * light at its offset from its master, while strobing and fading are left to the client.
 */
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_AdvancedLight.h"

#include <algorithm>
#include <iterator>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_AdvancedLight> Kelvo_ServerEntity_AdvancedLight::s_xList(
	Kelvo_ServerEntity_AdvancedLight::kuHashSize);

namespace
{
typedef Kelvo_AdvancedLight_Settings Settings;

// Strobe times -1 (no strobe), end colour black, start colour white, fades of 1 s, holds -1 (no
// fade), radii 10 m.
constexpr f32 g_afDefaults[Settings::kuCount] = {-1, -1, -1, -1, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1,
												 -1, -1, -1, -1, 10, 10, 1, 1, 1, 1, -1, -1, -1, -1};
constexpr u32 kuEndColour = 4, kuStartColour = 7;

// A colour whose three components are each at most 1.0 was given on a 0 to 1 scale.
void PromoteColour(f32* pfColour)
{
	// (1, 0.5, 0) becomes (255, 127.5, 0), whereas (2, 0, 0) is left alone because one component
	// is above 1.
	if (pfColour[0] <= 1.0f && pfColour[1] <= 1.0f && pfColour[2] <= 1.0f)
		for (int i = 0; i < 3; ++i)
			pfColour[i] *= 255.0f;
}
} // namespace

Kelvo_ServerEntity_AdvancedLight::Kelvo_ServerEntity_AdvancedLight() : Kelvo_ServerEntity_PhysicalObject(-1)
{
	std::copy(std::begin(g_afDefaults), std::end(g_afDefaults), m_xSettings.m_afFloat);
	// Replaces the classification set by the base constructor, which has already run.
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ServerEntity_AdvancedLight::~Kelvo_ServerEntity_AdvancedLight() { s_xList.Remove(this); }

// The light's orientation is left alone, also when the master's turns the offset.
void Kelvo_ServerEntity_AdvancedLight::Update()
{
	if (m_uMasterEntity == kuNoMaster)
		return;
	const Kelvo_ServerEntity_PhysicalObject* pxMaster = FindEntity(m_uMasterEntity);
	// A master that cannot be found leaves the light where it last was, and the lookup is repeated
	// at the next Update.
	if (!pxMaster)
		return;
	// The offset is turned into the master's axes only with the orientation flag; otherwise it
	// stays along the world's axes.
	const Kelvo_Vector_3 xOffset =
		(m_uAdvLightFlags & kuUseMasterOrient) ? m_xOffsetFromMaster * pxMaster->GetOrientation() : m_xOffsetFromMaster;
	SetPosition(pxMaster->GetPosition() + xOffset);
}

bool Kelvo_ServerEntity_AdvancedLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		m_uAdvLightFlags |= kuActive;
		return true;
	case MSG_DEACTIVATE:
		m_uAdvLightFlags &= ~kuActive;
		return true;
	case MSG_REQUEST_CREATION:
		// The sender's ID is passed on as the machine to answer, so only the client that asked
		// receives the settings.
		MakeCreateMessage(pxMsg->From);
		return true;
	default:
		return false;
	}
}

// Versions below 3 carry neither flags, master nor offset; 4 and later are read as 4.
void Kelvo_ServerEntity_AdvancedLight::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// Everything is read into locals first, so a stream that fails part way leaves the light's
	// members as they were.
	s32 iVersion = 0;
	Settings xRead;
	rxStream >> iVersion;
	for (f32& rfValue : xRead.m_afFloat)
		rxStream >> rfValue;
	// The current values serve as defaults for fields an older block lacks: version 3, for
	// example, has no marker and keeps the present one.
	u32 uFlags = m_uAdvLightFlags, uMaster = m_uMasterEntity, uMarker = m_uMasterMarker;
	Kelvo_Vector_3 xOffset = m_xOffsetFromMaster;
	if (iVersion >= 3)
	{
		// Colours in blocks below version 3 are taken as they stand, without this rescaling.
		PromoteColour(xRead.m_afFloat + kuEndColour);
		PromoteColour(xRead.m_afFloat + kuStartColour);
		rxStream >> uFlags >> uMaster >> xOffset;
	}
	if (iVersion >= 4)
		rxStream >> uMarker;
	// Has to come before the members are assigned and before the base class reads its own block,
	// which follows this one in the stream.
	if (rxStream.HasReadFailed())
		return;
	m_xSettings = xRead;
	// Bits outside the known flags are dropped, on writing and sending as well.
	m_uAdvLightFlags = uFlags & kuAllFlags;
	m_uMasterEntity = uMaster;
	m_xOffsetFromMaster = xOffset;
	m_uMasterMarker = uMarker;
	Kelvo_ServerEntity_DestructibleLight::ReadFromChunkStream(rxStream);
}

void Kelvo_ServerEntity_AdvancedLight::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The order from here on has to match ReadFromChunkStream field for field, with the base block
	// last.
	rxStream << kiBlockVersion;
	for (f32 fValue : m_xSettings.m_afFloat)
		rxStream << fValue;
	rxStream << (m_uAdvLightFlags & kuAllFlags) << m_uMasterEntity << m_xOffsetFromMaster << m_uMasterMarker;
	Kelvo_ServerEntity_DestructibleLight::WriteToChunkStream(rxStream);
}

void Kelvo_ServerEntity_AdvancedLight::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	// The class name in the call bypasses virtual dispatch, so an override in a derived class is
	// not used here; FillInChunkBuffer does the same.
	Kelvo_ServerEntity_AdvancedLight::ReadFromChunkStream(xStream);
	// Hands the stream's failure on to the cursor, so that the caller can see it.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Kelvo_ServerEntity_AdvancedLight::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rpcCursor, kuBlockSize);
	Kelvo_ServerEntity_AdvancedLight::WriteToChunkStream(xStream);
}

void Kelvo_ServerEntity_AdvancedLight::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = CreateClientUpdateMessage();
	if (!pxMsg)
		return;
	// The bit is ORed in, which leaves the other bits of that byte as they were.
	if (IsActive())
		pxMsg->GetPayloadToFill<Kelvo_Message_DestructibleLight_ClientUpdate>()->m_aucPadding[0] |=
			Kelvo_Message_DestructibleLight_ClientUpdate::kucAdvancedLightActive;
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_AdvancedLight::MakeCreateMessage(unsigned int uClientID)
{
	Kelvo_Message* pxMsg = CreateLightMessage(MSG_CREATE, sizeof(Kelvo_Message_AdvancedLight_Create));
	if (!pxMsg)
		return;
	Kelvo_Message_AdvancedLight_Create& rxCreate = *pxMsg->GetPayloadToFill<Kelvo_Message_AdvancedLight_Create>();
	// Colours are sent without brightness applied; the client scales them to photon units when it
	// receives them.
	for (u32 i = 0; i < Settings::kuCount; ++i)
		rxCreate.m_afSettings[i] = m_xSettings.m_afFloat[i];
	rxCreate.m_uMasterEntity = m_uMasterEntity;
	rxCreate.m_xOffsetFromMaster.Set(m_xOffsetFromMaster);
	rxCreate.m_uMasterMarker = m_uMasterMarker;
	// Carries the current on/off state too, so a client that joins late starts with the light as
	// it is now.
	rxCreate.m_uFlags = m_uAdvLightFlags & kuAllFlags;
	pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
	pxMsg->From = GetGuid();
	Kelvo_Network::SendToSpecificMachine(pxMsg, uClientID);
}

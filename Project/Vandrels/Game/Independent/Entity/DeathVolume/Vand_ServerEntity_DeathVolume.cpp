/*
 * Finds actors inside a volume and sends them a move that kills them in the volume's manner and
 * carries the place to respawn at. While the active flag is set, each update filters the actor
 * registry, gathers the matches, then chooses a respawn point for each and sends the move. The
 * shape is either a set of oriented boxes or one cylinder, selected by a flag. Volumes enter a
 * static registry on construction and leave it on destruction, which lets a position be tested
 * against them all. The record reader accepts older layouts by version.
 */
#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"

#include <cmath>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"

Kelvo_Hashed_List<Vand_ServerEntity_DeathVolume> Vand_ServerEntity_DeathVolume::s_xList(Vand_ServerEntity_DeathVolume::kuHashSize);

namespace
{
typedef Vand_ServerEntity_DeathVolume DV;
// Six bounds and a quaternion.
constexpr u32 kuVolumeBytes = 40;

Kelvo_Entity_Server* CreateDeathVolume(Kelvo_Entity_ChunkData& rxData) { return DV::CreateFromChunkBuffer(rxData); }

// The reads are separate initialisers because C++ runs those left to right, whereas the order of
// evaluating constructor arguments is not fixed and could swap the components.
Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	const f32 fX = rxCursor.ReadF32(), fY = rxCursor.ReadF32(), fZ = rxCursor.ReadF32();
	return Kelvo_Vector_3(fX, fY, fZ);
}

void WriteVector(Kelvo_Chunk_Stream& rxStream, const Kelvo_Vector_3& xVector) { rxStream << xVector.x << xVector.y << xVector.z; }

// Both ends of the range count as player GUIDs.
bool IsPlayerGuid(u32 uGuid) { return uGuid >= DV::kuFirstPlayerGuid && uGuid <= DV::kuLastPlayerGuid; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_DeathVolume::CLASSIFICATION,
							  CreateDeathVolume);

// With bDefaultBox the volume gets one box reaching 1 to either side of its position on each axis,
// unrotated. The chunk loader passes false, since the record brings its own boxes.
Vand_ServerEntity_DeathVolume::Vand_ServerEntity_DeathVolume(u32 uGuid, bool bDefaultBox) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	if (bDefaultBox)
	{
		m_uNumVolumes = 1;
		m_pxVolumes = new Kelvo_OrientedVolume[1];
		m_pxVolumes[0].m_xBox = Kelvo_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
		m_pxVolumes[0].m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	}
	SetNeverUpdateClient();
	s_xList.Add(this);
}

// The volume owns both arrays; either may be null, which delete[] accepts. Leaving the registry
// here keeps its iterators from meeting a destroyed volume.
Vand_ServerEntity_DeathVolume::~Vand_ServerEntity_DeathVolume()
{
	delete[] m_pxVolumes;
	delete[] m_pxRespawnPoints;
	s_xList.Remove(this);
}

Kelvo_Entity_Server* Vand_ServerEntity_DeathVolume::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxVolume = new Vand_ServerEntity_DeathVolume(rxData.GetGuid(), false);
	pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxVolume;
}

// A volume already marked for destruction is not returned, even though it stays registered until
// its destructor runs.
Vand_ServerEntity_DeathVolume* Vand_ServerEntity_DeathVolume::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_DeathVolume& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ServerEntity_DeathVolume::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && (pxMsg->GetMsgID() == MSG_ACTIVATE || pxMsg->GetMsgID() == MSG_DEACTIVATE))
	{
		// The switch is kept in the flag word, so it is saved with the record, and Update() tests
		// it each time. These two messages do not reach the base class.
		SetDeathVolumeFlag(kuActive, pxMsg->GetMsgID() == MSG_ACTIVATE);
		return true;
	}
	return Kelvo_Entity_Server::HandleMessage(pxMsg);
}

// Every field is read into locals, the counts bounded by the bytes left, and applied once the record
// proved whole and its kind known: a bad record changes nothing and is refused.
void Vand_ServerEntity_DeathVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	u32 uFlags = rxCursor.ReadU32();
	// Records before version 2 hold exactly one respawn GUID and no count, so the count is assumed
	// to be 1.
	u32 uNumRespawnPoints = 1;
	if (uVersion >= 2)
		uNumRespawnPoints = rxCursor.ReadU32();
	// This only notes where the GUIDs lie and moves the cursor past them. They are decoded below,
	// after the whole record has been checked.
	const u8* pucRespawnPoints = rxCursor.TakeArray(uNumRespawnPoints, 4);
	const Kelvo_Vector_3 xPosition = ReadVector(rxCursor);
	const u32 uNumVolumes = rxCursor.ReadU32();
	const u8* pucVolumes = rxCursor.TakeArray(uNumVolumes, kuVolumeBytes);
	// Version 0 has no type word and is treated as drowning.
	const u32 eType = uVersion >= 1 ? rxCursor.ReadU32() : u32(VAND_DEATHVOLUMETYPE_DROWN);
	// Starts from the current cylinder, so a record older than version 4 leaves it unchanged.
	Vand_CylindricalVolume xCylinder = m_xCylindricalVolume;
	if (uVersion >= 4)
	{
		xCylinder.m_fRadius = rxCursor.ReadF32();
		xCylinder.m_xEnd0 = ReadVector(rxCursor);
		xCylinder.m_xEnd1 = ReadVector(rxCursor);
	}
	// No table is indexed by the kind, but the move it starts plays one of four deaths.
	if (eType >= kuNumDeathVolumeTypes)
		rxCursor.Fail();
	if (rxCursor.Failed())
		return;
	// Up to version 2 the volume applies to players whatever the stored flags say. From version 3
	// on the stored bit decides.
	if (uVersion <= 2)
		uFlags |= kuAppliesToPlayers;

	// The array is replaced only when the count differs; otherwise its elements are overwritten in
	// place. A count of 0 leaves a null pointer that the loops never touch.
	if (uNumRespawnPoints != m_uNumRespawnPoints)
	{
		delete[] m_pxRespawnPoints;
		m_pxRespawnPoints = uNumRespawnPoints ? new u32[uNumRespawnPoints] : nullptr;
		m_uNumRespawnPoints = uNumRespawnPoints;
	}
	// A second cursor decodes the bytes set aside earlier, because the main one has already moved
	// past them.
	Kelvo_BE_Cursor xPoints(pucRespawnPoints, size_t(uNumRespawnPoints) * 4);
	for (u32 i = 0; i < uNumRespawnPoints; ++i)
		m_pxRespawnPoints[i] = xPoints.ReadU32();
	if (uNumVolumes != m_uNumVolumes)
	{
		delete[] m_pxVolumes;
		m_pxVolumes = uNumVolumes ? new Kelvo_OrientedVolume[uNumVolumes] : nullptr;
		m_uNumVolumes = uNumVolumes;
	}
	// Each volume takes ten 4-byte floats, 6 bounds and 4 quaternion parts, which makes the 40
	// bytes of kuVolumeBytes. The bounds come as minimum and maximum per axis, not as two corners.
	Kelvo_BE_Cursor xVolumes(pucVolumes, size_t(uNumVolumes) * kuVolumeBytes);
	for (u32 i = 0; i < uNumVolumes; ++i)
	{
		Kelvo_Bounding_Box& rxBox = m_pxVolumes[i].m_xBox;
		rxBox.MinX = xVolumes.ReadF32();
		rxBox.MaxX = xVolumes.ReadF32();
		rxBox.MinY = xVolumes.ReadF32();
		rxBox.MaxY = xVolumes.ReadF32();
		rxBox.MinZ = xVolumes.ReadF32();
		rxBox.MaxZ = xVolumes.ReadF32();
		const f32 fX = xVolumes.ReadF32(), fY = xVolumes.ReadF32(), fZ = xVolumes.ReadF32(), fW = xVolumes.ReadF32();
		m_pxVolumes[i].m_xOrient = Kelvo_Quat(fX, fY, fZ, fW);
	}
	m_uDeathVolumeFlags = uFlags;
	m_xPosition = xPosition;
	m_eType = eType;
	m_xCylindricalVolume = xCylinder;
}

// Writes the layout that the reader expects from version 4 on, with respawn count, type and
// cylinder present. A change to the order here needs the same change in InitialiseFromChunkBuffer,
// and a new field needs a new version there.
void Vand_ServerEntity_DeathVolume::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuChunkVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << m_uDeathVolumeFlags << m_uNumRespawnPoints;
	for (u32 i = 0; i < m_uNumRespawnPoints; ++i)
		rxStream << m_pxRespawnPoints[i];
	WriteVector(rxStream, m_xPosition);
	rxStream << m_uNumVolumes;
	for (u32 i = 0; i < m_uNumVolumes; ++i)
	{
		const Kelvo_OrientedVolume& rxVolume = m_pxVolumes[i];
		const Kelvo_Bounding_Box& rxBox = rxVolume.m_xBox;
		rxStream << rxBox.MinX << rxBox.MaxX << rxBox.MinY << rxBox.MaxY << rxBox.MinZ << rxBox.MaxZ;
		rxStream << rxVolume.m_xOrient.x << rxVolume.m_xOrient.y << rxVolume.m_xOrient.z << rxVolume.m_xOrient.w;
	}
	rxStream << m_eType << m_xCylindricalVolume.m_fRadius;
	WriteVector(rxStream, m_xCylindricalVolume.m_xEnd0);
	WriteVector(rxStream, m_xCylindricalVolume.m_xEnd1);
}

bool Vand_ServerEntity_DeathVolume::Contains(const Kelvo_Vector_3& xPosition) const
{
	if (!HasDeathVolumeFlag(kuUseCylindricalVolumes))
	{
		// The boxes are stored relative to the volume's position, so the point is moved into that
		// frame once for them all. Being in one box is enough, and a volume without boxes contains
		// nothing.
		const Kelvo_Vector_3 xLocal = xPosition - m_xPosition;
		for (u32 i = 0; i < m_uNumVolumes; ++i)
			if (m_pxVolumes[i].Contains(xLocal))
				return true;
		return false;
	}
	const Vand_CylindricalVolume& rxCylinder = m_xCylindricalVolume;
	const Kelvo_Vector_3 q = m_xPosition - xPosition;
	const Kelvo_Vector_3 a = rxCylinder.m_xEnd1 - rxCylinder.m_xEnd0;
	const f32 L = a.Magnitude();
	// An axis of zero length stays a zero vector, which avoids dividing by 0. Then t and L are
	// both 0, and the test becomes a sphere around the first end.
	const Kelvo_Vector_3 u = L != 0.0f ? a * (1.0f / L) : a;
	// The product of two vectors is their dot product, so t is how far q lies along the axis from
	// the first end. With ends (0, 0, 0) and (0, 4, 0), q = (3, 1, 0) gives t = 1, which is
	// between 0 and 4.
	const f32 t = (q - rxCylinder.m_xEnd0) * u;
	if (t < 0.0f || t > L)
		return false;
	// What remains is the offset at right angles to the axis. In the same example d is (3, 0, 0),
	// so its square 9 is inside for a radius of 3, the surface included. Comparing squares saves a
	// root.
	const Kelvo_Vector_3 d = q - (rxCylinder.m_xEnd0 + u * t);
	return d.MagnitudeSquared() <= rxCylinder.m_fRadius * rxCylinder.m_fRadius;
}

// Asks about shape alone: neither the active flag nor the type is looked at, so a volume that is
// switched off counts as well.
bool Vand_ServerEntity_DeathVolume::IsPositionInAnyDeathVolume(Kelvo_Vector_3 xPosition)
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_DeathVolume> xIt(s_xList); !xIt.Done(); xIt.Next())
		if (!xIt.GetCurrent()->IsReadyToBeDestroyed() && xIt.GetCurrent()->Contains(xPosition))
			return true;
	return false;
}

// Tells whether a dazed actor may be respawned now. An actor without a movement system or a
// current move counts as down, as nothing has to finish first.
bool Vand_ServerEntity_DeathVolume::IsDownForRespawn(const Vand_ServerEntity_Actor& rxActor)
{
	const Vand_Movement_System* pxMovement = rxActor.GetMovementSystem();
	const Vand_Move* pxMove = pxMovement ? pxMovement->GetCurrentMove() : nullptr;
	if (!pxMove)
		return true;
	// Static, so the names are hashed once, on the first call, and not for each actor in each
	// frame.
	static const u32 s_auKnockdown[] = {Kelvo_GetHashID("Vand_Move_HeavyFlinch"), Kelvo_GetHashID("Vand_Move_KnockdownLand"),
										Kelvo_GetHashID("Vand_Move_KnockdownDazed"), Kelvo_GetHashID("Vand_Move_KnockdownGetUp")};
	for (const u32 uID : s_auKnockdown)
		if (pxMove->GetHash() == uID)
			return true;
	return false;
}

void Vand_ServerEntity_DeathVolume::Update()
{
	if (!HasDeathVolumeFlag(kuActive))
		return;
	// A respawn sends messages that may change the registry: the actors are gathered first.
	std::vector<Vand_ServerEntity_Actor*> apxInside;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Actor> xIt(Vand_ServerEntity_Actor::s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ServerEntity_Actor* pxActor = xIt.GetCurrent();
		if (pxActor->IsReadyToBeDestroyed() || !pxActor->IsActive())
			continue;
		// Without the flag, player GUIDs are passed over while other actors are still tested.
		if (IsPlayerGuid(pxActor->GetGuid()) && !HasDeathVolumeFlag(kuAppliesToPlayers))
			continue;
		if (!pxActor->IsVulnerableTo(m_eType) || !Contains(pxActor->GetVTPosition()))
			continue;
		// A dazed actor in some other move is skipped for now. It is tested again at the next
		// update and taken once it is down.
		if (pxActor->IsDazed() && !IsDownForRespawn(*pxActor))
			continue;
		apxInside.push_back(pxActor);
	}
	for (Vand_ServerEntity_Actor* pxActor : apxInside)
	{
		// The camera message goes out before the move that starts the death.
		if (IsPlayerGuid(pxActor->GetGuid()) && HasDeathVolumeFlag(kuDetachCameraOnDeath))
			if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_STOP_CAMERA, 0, 0, nullptr))
			{
				pxMsg->UseGuaranteedDelivery();
				Send(pxMsg, pxActor->GetGuid());
			}
		RespawnActor(pxActor, ChooseRespawnPoint(pxActor));
	}
}

// The first usable entry in list order wins, so the order of the GUIDs is their priority. With an
// inactive point, then the own-position marker, then an active point, an actor with a valid own
// position gets the marker and another gets the third entry. If nothing is usable, the marker is
// returned even though the actor's position may not be valid.
u32 Vand_ServerEntity_DeathVolume::ChooseRespawnPoint(const Vand_ServerEntity_Actor* pxActor) const
{
	for (u32 i = 0; i < m_uNumRespawnPoints; ++i)
	{
		const u32 uPoint = m_pxRespawnPoints[i];
		if (uPoint == kuOwnRespawnPosition)
		{
			if (pxActor && pxActor->m_bRespawnPositionValid)
				return uPoint;
			continue;
		}
		const Vand_ServerEntity_Respawn* pxPoint = Vand_ServerEntity_Respawn::FindRespawnPoint(uPoint);
		if (pxPoint && pxPoint->IsActive())
			return uPoint;
	}
	return kuOwnRespawnPosition;
}

// Resolves the choice to a position and a heading and sends them with the move. A null actor or a
// point that no longer exists ends the call without a message.
void Vand_ServerEntity_DeathVolume::RespawnActor(const Vand_ServerEntity_Actor* pxActor, u32 uRespawnPoint) const
{
	if (!pxActor)
		return;
	Kelvo_Vector_3 xRespawn(0.0f, 0.0f, 0.0f);
	f32 fHeading = 0.0f;
	if (uRespawnPoint == kuOwnRespawnPosition)
	{
		xRespawn = pxActor->GetRespawnPosition();
		fHeading = pxActor->GetRespawnOri();
	}
	else
	{
		const Vand_ServerEntity_Respawn* pxPoint = Vand_ServerEntity_Respawn::FindRespawnPoint(uRespawnPoint);
		if (!pxPoint)
			return;
		xRespawn = pxPoint->m_xPosition;
		const Kelvo_Matrix_3x3& rxOri = pxPoint->m_xOrientation;
		// The heading is the angle about Y of the matrix's third column: e13 = 1 and e33 = 0 give
		// about 1.571, a quarter turn. Two zeros have no direction and are set to 0, because atan2
		// with a negative zero could return pi instead.
		fHeading = rxOri.e13 == 0.0f && rxOri.e33 == 0.0f ? 0.0f : std::atan2(rxOri.e13, rxOri.e33);
	}
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_MOVE_START, sizeof(Vand_Msg_Move_DeathVolume_Start), 0, nullptr);
	if (!pxMsg)
		return;
	// Defaults are written first, then the fields this move needs.
	auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_DeathVolume_Start>();
	*pxStart = Vand_Msg_Move_DeathVolume_Start{};
	pxStart->m_uMsgFlags = 0u;
	pxStart->m_uID = Kelvo_GetHashID("Vand_Move_DeathVolume");
	pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	// Direction and target stay zero, as the destination travels in the respawn fields below.
	pxStart->m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	pxStart->m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	pxStart->m_eType = m_eType;
	pxStart->m_xRespawn.Set(xRespawn);
	pxStart->m_fRespawnOri = fHeading;
	pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, pxActor->GetGuid());
}

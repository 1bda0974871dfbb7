#pragma once
// The server half of a see-saw (classification 0x801B): a platform that tilts about a pivot under its
// own weight and the weight of the bodies on it, pulled back level by springs, slowed by drag above a
// threshold, and bounced at its tilt limits. Its body is externally controlled and a rest frame (what
// stands on it rides it); every frame the see-saw integrates its two tilts itself and places the body
// so that the pivot stays on its world point. A rider counts when its centre of mass lies within the
// body's box widened by 0.5 m in X and Z (anywhere above the origin); its weight is its gravity scale
// over its inverse mass (an immovable rider, inverse mass 0, adds nothing). Message 0x8013 flattens the
// shown tilt over a duration (or restores it without the flag) while the simulation goes on;
// activation (3, 4) shows or hides it and puts the body into or out of the simulation. Its twin is a
// game physical object's twin that always moves.
//
// Record, version 4: the version word, the game physical object's record, the flag word, the pivot,
// its world point, the resting orientation, the centre of mass, the mass, the four limits, the two
// speeds, springs and drags, (from 4) the drag thresholds, the weight's scale and the two inertias,
// (from 1) the two elasticities, (from 2) the tilt and the shown share with its rate, (from 3) the
// body's collision proxy (refused outside 0 to 3).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_SeeSaw : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x801B;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 4;
	static constexpr u32 kuActive = 0x80000000u; // m_uSeeSawFlags
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_FLATTEN = 0x8013;
	static constexpr f32 kfMinFlattenDuration = 0.0001f;
	static constexpr f32 kfRiderMargin = 0.5f;
	static constexpr f32 kfRiderHeight = 100.0f;

	// 0x8013: the duration in seconds, then whether to flatten (else restore).
	struct Msg_Flatten
	{
		Kelvo_BE<f32> m_fDuration;
		u8 m_bFlatten;
	};

	// Active, with its externally controlled body reporting what touches it. A GUID of 999 takes a new
	// run-time GUID.
	explicit Vand_ServerEntity_SeeSaw(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_SeeSaw() override;

	// The factory's row for 0x801B.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short, or a collision proxy outside 0 to 3, fails the cursor (the factory then
	// refuses the see-saw).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void Update() override;
	void SetActive(bool bActive);
	bool IsActive() const { return (m_uSeeSawFlags & kuActive) != 0; }

	u32 m_uSeeSawFlags = kuActive;
	u32 m_uSeeSawSpareFlags = 0;
	Kelvo_Vector_3 m_xPivot = Kelvo_Vector_3(0, 0, 0);
	Kelvo_Vector_3 m_xPivotWorld = Kelvo_Vector_3(0, 0, 0);
	Kelvo_Euler_3 m_xOrient = Kelvo_Euler_3(0, 0, 0);
	Kelvo_Vector_3 m_xCentreOfMass = Kelvo_Vector_3(0, 0, 0);
	f32 m_fMass = 10.0f;
	f32 m_fMinX = -0.1745f, m_fMaxX = 0.1745f;
	f32 m_fMinZ = -0.1745f, m_fMaxZ = 0.1745f;
	f32 m_fXSpeed = 0.0f, m_fZSpeed = 0.0f;
	f32 m_fXSpring = 5.0f, m_fZSpring = 5.0f;
	f32 m_fXDrag = 5.0f, m_fZDrag = 5.0f;
	f32 m_fXDragThreshold = 0.0f, m_fZDragThreshold = 0.0f;
	f32 m_fGScale = 1.0f;
	f32 m_fXInertia = 1.0f, m_fZInertia = 1.0f;
	f32 m_fXElasticity = 0.0f, m_fZElasticity = 0.0f;
	Kelvo_Euler_3 m_xRelativeOrient = Kelvo_Euler_3(0, 0, 0);
	f32 m_fOrientScale = 1.0f;
	f32 m_fOrientScaleRate = 0.0f;

	static Kelvo_Hashed_List<Vand_ServerEntity_SeeSaw> s_xList;
};

// The client twin: a game physical object's twin of the see-saw's classification that always moves.
class Vand_ClientEntity_SeeSaw : public Vand_ClientEntity_PhysicalObject
{
public:
	Vand_ClientEntity_SeeSaw();
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};

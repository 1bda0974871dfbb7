#pragma once
// The level's respawn points: positioned markers to which player characters return, found by GUID in
// their registry. A checkpoint load moves each player character to the point it last reached. This
// holds the registry and the point's position and orientation; the point's level record, its active
// flag and its place among the start points come with the game objects.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Vand_ServerEntity_Respawn : public Kelvo_Entity_Server
{
public:
	static constexpr u32 kuHashSize = 32;

	explicit Vand_ServerEntity_Respawn(u32 uGuid);
	~Vand_ServerEntity_Respawn() override;

	// The live point with the GUID, or null (999, unknown, or ready to be destroyed).
	static Vand_ServerEntity_Respawn* FindRespawnPoint(u32 uGuid);

	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xOrientation;

	static Kelvo_Hashed_List<Vand_ServerEntity_Respawn> s_xList;
};

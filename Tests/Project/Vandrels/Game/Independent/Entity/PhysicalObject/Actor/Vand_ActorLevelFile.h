#pragma once
// The level file of the actor end-to-end runs, from the writers: the static world (its materials, then
// its collision), what the test adds after it (a character's skin, clips and table), the actors'
// blueprints, and active actors of those blueprints with health 100 of 100 at their places.
#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

class Vand_ActorLevelFile
{
public:
	struct Actor
	{
		u32 m_uGuid;
		std::string m_xBlueprint;
		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		bool m_bBody = true; // the record's physics-object mark
	};

	// A floor 20 m square at y = 0 around the origin.
	static Tool_PhysicsEnvironmentWriter Floor();
	static std::vector<u8> Write(const Tool_PhysicsEnvironmentWriter& xWorld,
								 const std::vector<Tool_BlueprintChunkWriter::ActorSettings>& axBlueprints,
								 const std::vector<Actor>& axActors,
								 const std::function<void(Tool_ChunkWriter&)>& fnMore = {});
};

// For its lifetime the actors' bodies take the collision boxes of their bounding-box types, as the
// game's start installs them; the handler before it comes back after.
class Vand_ActorExtentsScope
{
public:
	Vand_ActorExtentsScope();
	~Vand_ActorExtentsScope();
	Vand_ActorExtentsScope(const Vand_ActorExtentsScope&) = delete;
	Vand_ActorExtentsScope& operator=(const Vand_ActorExtentsScope&) = delete;

private:
	Kelvo_Dynamic_Extents::ExtentsHandler m_pfnSaved;
};

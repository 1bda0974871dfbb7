/*
 * Builds a level in memory as a run of chunks and returns its bytes, so a test can load actors
 * without a file on disk. The chunks go out in a fixed order: world, the caller's extras,
 * blueprints, then one entity per actor. The scope at the end is separate from the writing and
 * swaps one static handler for its lifetime.
 */
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

Tool_PhysicsEnvironmentWriter Vand_ActorLevelFile::Floor()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	return xWorld;
}

std::vector<u8> Vand_ActorLevelFile::Write(const Tool_PhysicsEnvironmentWriter& xWorld,
										   const std::vector<Tool_BlueprintChunkWriter::ActorSettings>& axBlueprints,
										   const std::vector<Actor>& axActors,
										   const std::function<void(Tool_ChunkWriter&)>& fnMore)
{
	typedef Tool_PhysicalObjectWriter Writer;
	typedef Tool_BlueprintChunkWriter BW;
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	// The default argument is an empty std::function, and calling one throws
	// std::bad_function_call.
	if (fnMore)
		fnMore(xFile);
	std::vector<BW::Blueprint> axWritten;
	for (const BW::ActorSettings& rxSettings : axBlueprints)
		axWritten.push_back(BW::ActorBlueprint(rxSettings));
	// All blueprints share one "actors" group, written even when the list is empty.
	BW::Write(xFile, {{BW::kuActorType, "actors", axWritten}});
	for (const Actor& rxActor : axActors)
	{
		Writer::Record xRecord;
		xRecord.m_fHealth = 100.0f;
		xRecord.m_afPosition[0] = rxActor.m_xPosition.x;
		xRecord.m_afPosition[1] = rxActor.m_xPosition.y;
		xRecord.m_afPosition[2] = rxActor.m_xPosition.z;
		xRecord.m_uFlags = 0x80000000u;
		xRecord.m_uPhysicalObjectFlags = rxActor.m_bBody ? Kelvo_ServerEntity_PhysicalObject::kuFlagPhysicsObject : 0u;
		Writer::GameRecord xGame;
		xGame.m_fInitialHealth = 100.0f;
		Writer::ActorRecord xRecordOfActor;
		// The actor refers to its blueprint only by the hash of its name, so the spelling must
		// match exactly.
		xRecordOfActor.m_uBlueprintHash = Kelvo_GetHashID(rxActor.m_xBlueprint.c_str());
		xRecordOfActor.m_uChunkedFlags = Vand_ServerEntity_Actor::kuIsActive;
		Tool_EntityChunkWriter::WriteEntity(xFile, rxActor.m_uGuid, Vand_ServerEntity_Actor::CLASSIFICATION, 0,
											Writer::WriteActorRecord(7, xRecordOfActor, 17, xGame, 16, xRecord));
	}
	return xFile.EndID().Data();
}

// The initialiser list reads the old handler before the body replaces it; nested scopes therefore
// unwind correctly in reverse order.
Vand_ActorExtentsScope::Vand_ActorExtentsScope() : m_pfnSaved(Kelvo_Dynamic_Extents::s_pfnProjectHandler)
{
	Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
}

Vand_ActorExtentsScope::~Vand_ActorExtentsScope() { Kelvo_Dynamic_Extents::SetExtentsHandler(m_pfnSaved); }

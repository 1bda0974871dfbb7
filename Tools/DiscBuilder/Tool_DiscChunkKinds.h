#pragma once
// The kinds of chunk that a chunk-file source lists under "chunks", each written by the fixture
// writer's own writer for it. A kind is named by the entry's "kind"; its other fields are the
// kind's own (Disc/README.md lists them). Tool_WriteDiscChunk dispatches on the kind; each kind's
// writer lives in a file of its own (Tool_Disc<Kind>.cpp).
#include <map>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation_Sound.h"
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

class Tool_ChunkWriter;
class Tool_DiscObject;
class Tool_DiscValue;

// What a kind may need beyond its entry: the folder of the TrueType faces that fonts are made from,
// the disc's further files that a kind makes beside its chunks (a font's page textures), and the
// file's actor and weapon blueprints so far (a blueprint type read again hides the one read before, so each
// blueprint's group repeats the file's earlier ones), and the characters' animation tables so far by
// name hash (a later table may start from an earlier one's entries).
struct Tool_DiscChunkContext
{
	std::string m_xFontFolder;
	std::vector<Tool_DiscFile> m_axFiles;
	std::vector<Tool_BlueprintChunkWriter::Blueprint> m_axActorBlueprints;
	std::vector<Tool_BlueprintChunkWriter::Blueprint> m_axWeaponBlueprints; // the same for the weapons
	std::map<u32, Tool_AnimTableWriter::Page> m_xAnimTables;
};

// Writes the chunk (or chunks) of one entry; a bad entry fails naming its source and field.
void Tool_WriteDiscChunk(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The debug text's font atlas described by a "debug font" source (its "face" in the fonts folder and
// its "pixel size"); a bad source fails naming its field.
std::vector<u8> Tool_MakeDiscDebugFont(Tool_DiscObject& rxSource, const Tool_DiscChunkContext& rxContext);

// The texture palette of an image source's fields ("format", "width", "height", "pixels", "filter",
// "wrap", "alpha map"); a bad source fails naming its field.
std::vector<u8> Tool_MakeDiscImage(Tool_DiscObject& rxSource);
// "texture" (Tool_DiscTexture.cpp): one texture inside the chunk file.
void Tool_WriteDiscTexture(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The kinds' writers, by kind: "static world", "fog", "stat", "ignr", "start position", "font",
// "shape", "lights", "character", "static messages", "time trigger", "trigger", "debug message trigger",
// "video trigger", the
// particle templates below, (Tool_DiscSound.cpp) "sound sample", "movie subtitles", "sound properties", "sound mappings",
// "module reverb", (Tool_DiscSoundEvents.cpp) "sound event sample", "sound event", "sound mixer",
// "phonons", (Tool_DiscGUIMenu.cpp) "menu audio", "animator sequences", "menu page", and (Tool_DiscActor.cpp)
// "blueprint", "actor", "npc", "game start point", "respawn point", and (Tool_DiscGuardZone.cpp) "guard
// zone", "guard point".
void Tool_WriteDiscStaticWorld(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscFog(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscWeather(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGameStats(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscIgnored(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscStartPosition(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscFont(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscShape(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscLights(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscCharacter(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMovieSubtitles(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscVideoTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMusic(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscAmbience(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMetaMusicTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// A movie file of the host's movie library from its source (Tool_DiscSound.cpp).
std::vector<u8> Tool_MakeDiscMovie(Tool_DiscObject& rxSource);
void Tool_WriteDiscSoundSample(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSoundProperties(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSoundMappings(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscModuleReverb(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSoundEventSample(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSoundEvent(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSoundMixer(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscPhonons(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMenuAudio(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMenuPage(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscMenuText(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscAnimatorSequences(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscBlueprint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscActor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscNPC(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGameStartPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscRespawnPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGuardZone(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGuardPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// (Tool_DiscGamescene.cpp) "gamescene node", "gamescene attractor", "gamescene spline".
void Tool_WriteDiscGamesceneNode(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGamesceneAttractor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGamesceneSpline(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// A character's "sounds": each {"id", "name"} with optional "volume", "inner", "outer" and "pitch".
std::vector<Tool_HierarchyWriter::Sound> Tool_ReadDiscSoundRecords(Tool_DiscObject& rxCharacter);
// A clip's "sounds": each {"at", "sound"}, the fraction of the clip (0 to 1) and the record's id.
std::vector<Kelvo_Animation_Sound> Tool_ReadDiscClipSounds(Tool_DiscObject& rxClip);

// One static message of a source: "message" (its ID), "to", and optional "delay", "probability", "data".
Tool_StaticMessageChunkWriter::Message Tool_ReadDiscStaticMessage(Tool_DiscObject xMessage);
// (Tool_DiscDialogue.cpp) "dialogue template", "dialogue line", "dialogue event", "dialogue trigger".
void Tool_WriteDiscDialogueTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDialogueLine(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDialogueEvent(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDialogueTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscStaticMessages(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTimeTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDebugMessageTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// (Tool_DiscCutscene.cpp) "cutscene", "cutscene controller", "text page".
void Tool_WriteDiscCutscene(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscCutsceneController(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTextPage(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The particle system's templates (Tool_DiscParticles.cpp): "particle template", "source template"
// and "effect template", each in its newest version, and "particle effect", an effect placed in the
// level.
void Tool_WriteDiscParticleTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSourceTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscEffectTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscParticleEffect(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The head of a trigger entity's data: the activatable head ("active") and the trigger part
// ("blocks" by name).
std::vector<u8> Tool_DiscTriggerHead(Tool_DiscObject& rxEntry);
// One box of a volume trigger or a camera volume: "min" and "max" corners and an optional "turn".
Kelvo_OrientedVolume Tool_DiscReadBox(const Tool_DiscValue& rxSource);

// The level's attractors (Tool_DiscAttractors.cpp): "attractors".
void Tool_WriteDiscAttractors(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// The level's waypoint graph (Tool_DiscWaypoints.cpp): "waypoints".
void Tool_WriteDiscWaypoints(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// The level's gamescene animation templates (Tool_DiscAnimTemplates.cpp): "anim templates".
void Tool_WriteDiscAnimTemplates(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The effects' chunks (Tool_DiscEffects.cpp): "coronas", "sky box", "fragment type" and "tiles".
void Tool_WriteDiscCoronas(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSkyBox(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscFragmentType(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTiles(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The hand power's entities (Tool_DiscHandOfZantor.cpp): "hand of zantor", "snap point", "pickable
// crate" and "hand port".
void Tool_WriteDiscHandOfZantor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSnapPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscPickableCrate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscHandPort(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The game's objects (Tool_DiscGameObjects.cpp): "interactive object", "interaction trigger", "game
// lift" (with its spline and nodes) and "advanced light".
void Tool_WriteDiscInteractiveObject(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscInteractionTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscGameLift(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscAdvancedLight(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
// The hash of a plain name.
u32 Tool_DiscNameHash(const Tool_DiscValue& rxName);

// Pickups, breakables and hazards (Tool_DiscPickupsAndHazards.cpp): "pickup", "destructible",
// "damager", "damage volume" and "death volume".
void Tool_WriteDiscPickup(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDestructible(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDamager(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDamageVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscDeathVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The game's progress triggers and camera volumes (Tool_DiscProgressTriggers.cpp): "state trigger",
// "transition trigger", "objective", "camera volume" (the fixed-angle types) and "flight ring".
void Tool_WriteDiscStateTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTransitionTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscObjective(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscCameraVolume(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscFlightRing(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// The objects a character plays on (Tool_DiscGameObjects.cpp): "game physics object", "trampoline",
// "see-saw", "shover" and "updraft".
void Tool_WriteDiscGamePhysicsObject(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscTrampoline(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscSeeSaw(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscShover(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
void Tool_WriteDiscUpdraft(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);

// Material indices are 16-bit and signed.
constexpr size_t TOOL_DISC_MAX_MATERIALS = 32767;
// Names as the FONT chunk's 100-byte fields hold them.
constexpr size_t TOOL_DISC_MAX_NAME = 100;
// A plain name of letters, digits, '_', '-' (and '.' when bDot), shorter than TOOL_DISC_MAX_NAME: no
// folders, nothing that changes a path.
std::string Tool_DiscPlainName(const Tool_DiscValue& rxValue, bool bDot);

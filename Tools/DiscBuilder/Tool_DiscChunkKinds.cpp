/*
 * Maps an entry's "kind" string to the function that writes that kind's chunks, and holds the name
 * check that other readers share. Tool_WriteDiscChunk searches a constant table from the top and
 * hands the entry, the output and the context to the writer in the matching row. The context is
 * passed by reference, so what one entry's writer leaves in it, such as an animation table, is
 * there for later entries, which makes the order of entries matter. A bad name or kind ends in
 * Fail on the value concerned.
 */
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscSource.h"

namespace
{
// A new kind needs a row here as well as its declaration in the header; without the row its
// entries are refused as unknown. Names must stay distinct, as the search stops at the first match
// and a second row of the same name would not be reached.
const struct
{
	// Compared exactly, case and spaces included: "see-saw" matches, "See-Saw" does not. The same
	// text is quoted in the error for an unknown kind.
	const char* m_szName;
	// One signature for all the writers lets them share the table, so a writer takes the context
	// even if it has no use for it.
	void (*m_pfnWrite)(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
} s_axKinds[] = {
	{"static world", Tool_WriteDiscStaticWorld},
	{"stat", Tool_WriteDiscGameStats},
	{"ignr", Tool_WriteDiscIgnored},
	{"start position", Tool_WriteDiscStartPosition},
	{"fog", Tool_WriteDiscFog},
	{"weather", Tool_WriteDiscWeather},
	{"font", Tool_WriteDiscFont},
	{"shape", Tool_WriteDiscShape},
	{"lights", Tool_WriteDiscLights},
	{"character", Tool_WriteDiscCharacter},
	{"sound sample", Tool_WriteDiscSoundSample},
	{"sound properties", Tool_WriteDiscSoundProperties},
	{"sound mappings", Tool_WriteDiscSoundMappings},
	{"module reverb", Tool_WriteDiscModuleReverb},
	{"static messages", Tool_WriteDiscStaticMessages},
	{"time trigger", Tool_WriteDiscTimeTrigger},
	{"trigger", Tool_WriteDiscTrigger},
	{"debug message trigger", Tool_WriteDiscDebugMessageTrigger},
	{"video trigger", Tool_WriteDiscVideoTrigger},
	{"movie subtitles", Tool_WriteDiscMovieSubtitles},
	{"music", Tool_WriteDiscMusic},
	{"ambience", Tool_WriteDiscAmbience},
	{"meta music trigger", Tool_WriteDiscMetaMusicTrigger},
	{"sound event sample", Tool_WriteDiscSoundEventSample},
	{"sound event", Tool_WriteDiscSoundEvent},
	{"sound mixer", Tool_WriteDiscSoundMixer},
	{"phonons", Tool_WriteDiscPhonons},
	{"dialogue template", Tool_WriteDiscDialogueTemplate},
	{"dialogue line", Tool_WriteDiscDialogueLine},
	{"dialogue event", Tool_WriteDiscDialogueEvent},
	{"dialogue trigger", Tool_WriteDiscDialogueTrigger},
	{"menu audio", Tool_WriteDiscMenuAudio},
	{"animator sequences", Tool_WriteDiscAnimatorSequences},
	{"blueprint", Tool_WriteDiscBlueprint},
	{"actor", Tool_WriteDiscActor},
	{"npc", Tool_WriteDiscNPC},
	{"respawn point", Tool_WriteDiscRespawnPoint},
	{"guard zone", Tool_WriteDiscGuardZone},
	{"guard point", Tool_WriteDiscGuardPoint},
	{"gamescene node", Tool_WriteDiscGamesceneNode},
	{"gamescene attractor", Tool_WriteDiscGamesceneAttractor},
	{"gamescene spline", Tool_WriteDiscGamesceneSpline},
	{"game start point", Tool_WriteDiscGameStartPoint},
	{"particle template", Tool_WriteDiscParticleTemplate},
	{"source template", Tool_WriteDiscSourceTemplate},
	{"effect template", Tool_WriteDiscEffectTemplate},
	{"particle effect", Tool_WriteDiscParticleEffect},
	{"menu page", Tool_WriteDiscMenuPage},
	{"menu text", Tool_WriteDiscMenuText},
	{"cutscene", Tool_WriteDiscCutscene},
	{"cutscene controller", Tool_WriteDiscCutsceneController},
	{"text page", Tool_WriteDiscTextPage},
	{"coronas", Tool_WriteDiscCoronas},
	{"sky box", Tool_WriteDiscSkyBox},
	{"texture", Tool_WriteDiscTexture},
	{"fragment type", Tool_WriteDiscFragmentType},
	{"tiles", Tool_WriteDiscTiles},
	{"hand of zantor", Tool_WriteDiscHandOfZantor},
	{"snap point", Tool_WriteDiscSnapPoint},
	{"pickable crate", Tool_WriteDiscPickableCrate},
	{"hand port", Tool_WriteDiscHandPort},
	{"interactive object", Tool_WriteDiscInteractiveObject},
	{"interaction trigger", Tool_WriteDiscInteractionTrigger},
	{"game lift", Tool_WriteDiscGameLift},
	{"advanced light", Tool_WriteDiscAdvancedLight},
	{"attractors", Tool_WriteDiscAttractors},
	{"waypoints", Tool_WriteDiscWaypoints},
	{"anim templates", Tool_WriteDiscAnimTemplates},
	{"state trigger", Tool_WriteDiscStateTrigger},
	{"transition trigger", Tool_WriteDiscTransitionTrigger},
	{"objective", Tool_WriteDiscObjective},
	{"camera volume", Tool_WriteDiscCameraVolume},
	{"flight ring", Tool_WriteDiscFlightRing},
	{"game physics object", Tool_WriteDiscGamePhysicsObject},
	{"trampoline", Tool_WriteDiscTrampoline},
	{"see-saw", Tool_WriteDiscSeeSaw},
	{"shover", Tool_WriteDiscShover},
	{"updraft", Tool_WriteDiscUpdraft},
	{"pickup", Tool_WriteDiscPickup},
	{"destructible", Tool_WriteDiscDestructible},
	{"damager", Tool_WriteDiscDamager},
	{"damage volume", Tool_WriteDiscDamageVolume},
	{"death volume", Tool_WriteDiscDeathVolume},
};
} // namespace

std::string Tool_DiscPlainName(const Tool_DiscValue& rxValue, bool bDot)
{
	const std::string xName = rxValue.String();
	// The empty test comes first because front() on an empty string is undefined. The size test
	// lets 99 characters through and refuses 100. A leading '.' is refused even when bDot is set,
	// so ".." fails while "a.b" passes.
	const bool bPlain = !xName.empty() && xName.size() < TOOL_DISC_MAX_NAME && xName.front() != '.' &&
						std::all_of(xName.begin(), xName.end(), [bDot](char c) {
							// isalnum is undefined for negative values other than EOF, which a
							// plain char above 127 can be, hence the cast.
							return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (bDot && c == '.');
						});
	if (!bPlain)
		rxValue.Fail(std::string("expected a plain name of at most 99 letters, digits, '_', '-'") + (bDot ? " or '.'" : ""));
	return xName;
}

void Tool_WriteDiscChunk(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	// Kept as a value, not just its string, so that the failure below can point at this field.
	const Tool_DiscValue xKind = rxEntry.Field("kind");
	const std::string xName = xKind.String();
	std::string xKnown;
	for (const auto& rxKind : s_axKinds)
	{
		// The return ends the search, so one entry runs one writer.
		if (xName == rxKind.m_szName)
			return rxKind.m_pfnWrite(rxEntry, rxOut, rxContext);
		// Gathers the names passed over so far; after two rows it holds "static world", "stat",
		// quotes included.
		xKnown += std::string(xKnown.empty() ? "" : ", ") + "\"" + rxKind.m_szName + "\"";
	}
	// Reached only when no row matched, by which time xKnown lists the whole table.
	xKind.Fail("unknown kind \"" + xName + "\" (known: " + xKnown + ")");
}

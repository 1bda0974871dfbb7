/*
 * Turns source entries into cutscene chunks, cutscene controller entities and pages of hashed
 * text. For a cutscene, the name lists are read first, then the actors with their tracks and
 * attachments, which look skins and animations up in those lists, and then the events, whose
 * targets are checked against the actor names gathered so far. The records are held in memory
 * until the whole entry has been read, because the cutscene and actor records carry counts of what
 * follows them, and only then are they written. Bad input is reported through Fail on the value
 * concerned, and the helpers here rely on Fail not returning.
 */
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

namespace
{
typedef Tool_CutsceneChunkWriter W_DiscCutscene;
typedef W_DiscCutscene::Field F;

// Pi / 180. Source angles in degrees are multiplied by it, so the default field of view of 75
// becomes about 1.309 radians.
constexpr f32 kfRadiansPerDegree = 0.017453292f;
constexpr u16 kusControllerClassification = 3;
constexpr u32 kuControllerAutoStart = 0x80000000u;

struct NamedBits
{
	const char* m_szName;
	u32 m_uBits;
};
// The masks have gaps (0x10 is followed by 0x200), so each name carries its own bit instead of
// taking it from its position.
const NamedBits s_axCutsceneFlags[] = {
	{"end at last track point", 0x1}, {"loop", 0x2},		 {"bars", 0x4},		  {"auto start", 0x8},
	{"ignore module linking", 0x10}, {"skippable", 0x200}, {"keep music", 0x800}, {"end at sound track end", 0x1000},
};
const NamedBits s_axTrackFlags[] = {
	{"blend to next", 0x1}, {"point orientations", 0x2}, {"point roll", 0x4},		 {"follow pitch", 0x8},
	{"loop", 0x10},			{"closed", 0x20},			  {"constant speed", 0x40}, {"point speeds", 0x80},
};
// The position of a name in these two arrays is the type number stored in the record, and
// ReadActor and ReadAttachment branch on it. A name inserted in the middle would renumber those
// after it. The numbers belong to one array only: "hierarchy" is 2 as an actor but 0 as an
// attachment.
const char* const s_aszActorTypes[] = {"camera", "camera target", "hierarchy", "shape"};
const char* const s_aszAttachmentKinds[] = {"hierarchy", "shape", "actor", "entity", "corona", "particle effect"};

// Combines the masks of the named flags: "loop" and "skippable" in a cutscene give 0x2 | 0x200 =
// 0x202. N is taken from the table, so it bounds both the search and the number of names asked
// for, and a table can grow without other changes. A repeated name has no further effect, since
// the masks are combined with OR.
template <size_t N> u32 Flags(Tool_DiscObject& rxEntry, const char* szField, const NamedBits (&axBits)[N])
{
	u32 uFlags = 0;
	for (const Tool_DiscValue& rxName : rxEntry.Array(szField, 0, N))
	{
		const std::string xName = rxName.String();
		size_t i = 0;
		while (i < N && xName != axBits[i].m_szName)
			++i;
		// The search stops at N when no name matched, so this check has to come before axBits[i]
		// is read, or the read would go past the table.
		if (i == N)
			rxName.Fail("unknown flag \"" + xName + "\"");
		uFlags |= axBits[i].m_uBits;
	}
	return uFlags;
}

// Gives the position of the name in the table, which callers store directly as the type. There is
// no return after Fail, so an unknown kind must not get past it.
template <size_t N> s32 KindIndex(const Tool_DiscValue& rxValue, const char* const (&aszNames)[N])
{
	const std::string xName = rxValue.String();
	for (size_t i = 0; i < N; ++i)
	{
		if (xName == aszNames[i])
			return s32(i);
	}
	rxValue.Fail("unknown kind \"" + xName + "\"");
}

u32 Hash(const Tool_DiscValue& rxName) { return Kelvo_GetHashID(Tool_DiscPlainName(rxName, true).c_str()); }

// A name list in index order; its names are looked up by the records that refer to them.
std::vector<std::string> ReadList(Tool_DiscObject& rxEntry, const char* szField, W_DiscCutscene::NameList& rxList)
{
	std::vector<std::string> axNames;
	for (const Tool_DiscValue& rxName : rxEntry.Array(szField, 0, 256))
	{
		const std::string xName = rxName.String();
		if (xName.empty() || xName.size() > 511)
			rxName.Fail("expected a name of 1 to 511 characters");
		// The index is the number of names taken so far, so the pairs run 0, 1, 2 without gaps and
		// match the positions in the returned vector. IndexIn depends on that match.
		rxList.m_axPairs.push_back({u32(axNames.size()), xName});
		axNames.push_back(xName);
	}
	return axNames;
}

// The index of a named entry of a list; -1 when the field is absent.
s32 IndexIn(Tool_DiscObject& rxEntry, const char* szField, const std::vector<std::string>& axList)
{
	if (!rxEntry.Has(szField))
		return -1;
	const Tool_DiscValue xName = rxEntry.Field(szField);
	const std::string xText = xName.String();
	// The first match wins, so if a list holds the same name twice, references go to the lower
	// index. A name that is given but not listed is an error and does not become -1.
	for (size_t i = 0; i < axList.size(); ++i)
	{
		if (axList[i] == xText)
			return s32(i);
	}
	xName.Fail("\"" + xText + "\" is not in the cutscene's list");
}

// The names that later records may refer to. Skins and animations are complete before the first
// actor is read; the actor names grow by one after each actor and are complete before the first
// event.
struct Lists
{
	std::vector<std::string> m_axSkins, m_axAnimations, m_axActors;
};

W_DiscCutscene::Track ReadTrack(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xEntry = rxSource.Object();
	W_DiscCutscene::Track xTrack;
	xTrack.m_xName = xEntry.Has("name") ? xEntry.String("name") : std::string("track");
	const std::vector<Tool_DiscValue> axPoints = xEntry.Array("points", 1, 1024);
	// The minimum and maximum are both the number of points, so there is exactly one time for each
	// point and the loop below can index both arrays with i.
	const std::vector<Tool_DiscValue> axTimes = xEntry.Array("times", axPoints.size(), axPoints.size());
	for (size_t i = 0; i < axPoints.size(); ++i)
	{
		const Kelvo_Vector_3 xPoint = axPoints[i].Vector3();
		xTrack.m_axPoints.push_back({xPoint.x, xPoint.y, xPoint.z});
		xTrack.m_afTimes.push_back(axTimes[i].F32());
		// Equal neighbouring times are accepted: 0, 1, 1, 2 passes, while 0, 2, 1 fails at the
		// third time.
		if (i > 0 && xTrack.m_afTimes[i] < xTrack.m_afTimes[i - 1])
			axTimes[i].Fail("expected times that do not go back");
	}
	if (xEntry.Has("point flags"))
	{
		for (const Tool_DiscValue& rxFlags : xEntry.Array("point flags", axPoints.size(), axPoints.size()))
			xTrack.m_aiPointFlags.push_back(rxFlags.S32());
	}
	// Unlike the times, point flags and orientations, the holds may be fewer than the points; the
	// only upper limit is the number of points.
	for (const Tool_DiscValue& rxHold : xEntry.Array("holds", 0, axPoints.size()))
		xTrack.m_afDurations.push_back(rxHold.F32());
	if (xEntry.Has("orientations"))
	{
		for (const Tool_DiscValue& rxOrientation : xEntry.Array("orientations", axPoints.size(), axPoints.size()))
		{
			// Each orientation is exactly four numbers, kept in the order of the source.
			std::vector<f32> afQuat;
			for (const Tool_DiscValue& rxPart : rxOrientation.Array(4, 4))
				afQuat.push_back(rxPart.F32());
			xTrack.m_axOrientations.push_back(afQuat);
		}
	}
	xTrack.m_uTrackFlags = Flags(xEntry, "flags", s_axTrackFlags);
	xEntry.Finish();
	return xTrack;
}

W_DiscCutscene::Attachment ReadAttachment(const Tool_DiscValue& rxSource, const Lists& rxLists)
{
	Tool_DiscObject xEntry = rxSource.Object();
	W_DiscCutscene::Attachment x;
	x.m_iType = KindIndex(xEntry.Field("kind"), s_aszAttachmentKinds);
	x.m_xMarker = xEntry.String("marker");
	x.m_xName = xEntry.Has("name") ? xEntry.String("name") : std::string("");
	x.m_uID = xEntry.U32("id", 0);
	x.m_uFlags = xEntry.Bool("active at start", true) ? 1 : 0;
	// The kind decides which fields are read and where they go. m_uWord is shared: it holds a
	// shape hash for kind 1, an entity GUID for kind 3 and an effect hash for kind 5.
	switch (x.m_iType)
	{
	case 0:
		x.m_iSkin = IndexIn(xEntry, "skin", rxLists.m_axSkins);
		x.m_iAnimation = IndexIn(xEntry, "animation", rxLists.m_axAnimations);
		break;
	case 1: x.m_uWord = Hash(xEntry.Field("shape")); break;
	// Kept as a name and not looked up, since actors are still being read at this point and the
	// list holds only those before the current one.
	case 2: x.m_xAttachedActor = xEntry.String("actor"); break;
	case 3: x.m_uWord = xEntry.U32("guid"); break;
	case 4:
	{
		const Kelvo_Vector_3 xColour = xEntry.Vector3("colour");
		// The four floats are the three colour channels followed by the size.
		x.m_afCorona[0] = xColour.x;
		x.m_afCorona[1] = xColour.y;
		x.m_afCorona[2] = xColour.z;
		x.m_afCorona[3] = xEntry.F32("size", 0.25f);
		x.m_uCoronaFlags = xEntry.U32("corona flags", 1);
		break;
	}
	// KindIndex returns 0 to 5 here, so only "particle effect" arrives at this case. A kind added
	// to the table needs its own case, or it would be read as an effect.
	default: x.m_uWord = Hash(xEntry.Field("effect")); break;
	}
	xEntry.Finish();
	return x;
}

// Keeps an actor together with its tracks and attachments until writing starts, because the
// actor's record comes first and already states how many of each follow.
struct ActorEntry
{
	W_DiscCutscene::Actor m_xActor;
	std::vector<W_DiscCutscene::Track> m_axTracks;
	std::vector<W_DiscCutscene::Attachment> m_axAttachments;
};

ActorEntry ReadActor(const Tool_DiscValue& rxSource, const Lists& rxLists)
{
	Tool_DiscObject xEntry = rxSource.Object();
	ActorEntry xOut;
	// An alias into xOut, so what is set through x is part of the returned entry.
	W_DiscCutscene::Actor& x = xOut.m_xActor;
	x.m_iType = KindIndex(xEntry.Field("type"), s_aszActorTypes);
	x.m_xName = Tool_DiscPlainName(xEntry.Field("name"), false);
	x.m_uGuid = xEntry.U32("guid", 999);
	x.m_uGuidToReplace = xEntry.U32("replaces", 999);
	x.m_uActorFlags = xEntry.U32("flags", 0);
	for (const Tool_DiscValue& rxTrack : xEntry.Array("tracks", 0, 64))
		xOut.m_axTracks.push_back(ReadTrack(rxTrack));
	// Must equal the number of track records written after this actor, so it is taken from the
	// vector that the writing loop walks.
	x.m_iNumberOfTracks = s32(xOut.m_axTracks.size());
	// Type 1, the camera target, has no branch because it has no fields beyond the common ones
	// above.
	if (x.m_iType == 0)
	{
		x.m_xTarget = xEntry.Has("target") ? xEntry.String("target") : std::string("");
		x.m_fFOV = xEntry.F32("field of view", 75.0f) * kfRadiansPerDegree;
		if (xEntry.Has("handheld"))
		{
			Tool_DiscObject xShake = xEntry.Field("handheld").Object();
			// The order of these names is the order of the m_afHandheld slots. A part that is not
			// given keeps the value the slot already has, so a source can override "roll" alone.
			const char* const aszParts[] = {"frequency", "pitch", "roll", "yaw", "speed scale", "minimum scale"};
			x.m_uHandheld = 1;
			for (size_t i = 0; i < 6; ++i)
				x.m_afHandheld[i] = xShake.F32(aszParts[i], x.m_afHandheld[i]);
			xShake.Finish();
		}
	}
	else if (x.m_iType == 2)
	{
		x.m_iSkin = IndexIn(xEntry, "skin", rxLists.m_axSkins);
		x.m_iAnimation = IndexIn(xEntry, "animation", rxLists.m_axAnimations);
		x.m_iAnimationFlags = xEntry.S32("animation flags", 0);
		x.m_fAnimationDelay = xEntry.F32("animation delay", 0.0f);
		x.m_uHierarchyFlags = xEntry.U32("hierarchy flags", 1);
		for (const Tool_DiscValue& rxAttachment : xEntry.Array("attachments", 0, 64))
			xOut.m_axAttachments.push_back(ReadAttachment(rxAttachment, rxLists));
		x.m_iAttachments = s32(xOut.m_axAttachments.size());
	}
	else if (x.m_iType == 3)
	{
		x.m_uShape = Hash(xEntry.Field("shape"));
		x.m_uShapeFlags = xEntry.U32("shape flags", 1);
	}
	xEntry.Finish();
	return xOut;
}

// The event kinds the builder writes, by name, each with its type and its payload's fields.
W_DiscCutscene::Event ReadEvent(const Tool_DiscValue& rxSource, const Lists& rxLists)
{
	Tool_DiscObject xEntry = rxSource.Object();
	W_DiscCutscene::Event x;
	// Kept as a value, not just as text, so that an unknown kind can be reported on it at the end
	// of the chain of branches.
	const Tool_DiscValue xKind = xEntry.Field("kind");
	const std::string xName = xKind.String();
	x.m_fTriggerTime = xEntry.F32("at");
	if (xEntry.Has("target"))
	{
		const Tool_DiscValue xTarget = xEntry.Field("target");
		x.m_xTarget = xTarget.String();
		bool bKnown = false;
		// Events are read after the actors, so a target may be any actor of the cutscene, whatever
		// its place in the list.
		for (const std::string& rxActor : rxLists.m_axActors)
			bKnown = bKnown || rxActor == *x.m_xTarget;
		if (!bKnown)
			xTarget.Fail("no actor of the cutscene is named \"" + *x.m_xTarget + "\"");
	}
	x.m_iEnableID = xEntry.S32("enable id", 0);
	x.m_uEventFlags = xEntry.Bool("ignore when advancing", false) ? 0x80000000u : 0u;
	// An alias of the event's payload. The fields go in by position, so their order in each branch
	// below is the order of the payload.
	std::vector<F>& ax = x.m_axPayload;
	// Builds the payload part shared by "animation change" and "secondary animation". It assigns
	// ax and so replaces whatever was there. A missing "animation" gives index -1.
	const auto AnimationChange = [&] {
		ax = W_DiscCutscene::AnimationChange(11, xEntry.S32("animation flags", 1), xEntry.F32("tween", 0.2f),
								IndexIn(xEntry, "animation", rxLists.m_axAnimations), xEntry.F32("start", 0.0f),
								xEntry.F32("end", 0.0f));
	};
	// The one-line branches join type and payload with a comma so that they form a single
	// statement; adding another statement to one needs braces. Kinds without a payload, such as
	// "next script line", leave ax empty.
	if (xName == "animation change")
	{
		x.m_iType = 0;
		AnimationChange();
	}
	else if (xName == "secondary animation")
	{
		// The shared part has to come first because it overwrites the payload; weight and duration
		// are then added behind it.
		x.m_iType = 3;
		AnimationChange();
		ax.push_back(F::F32(xEntry.F32("weight", 1.0f)));
		ax.push_back(F::F32(xEntry.F32("duration", 0.0f)));
	}
	else if (xName == "time scale")
		x.m_iType = 1, ax = {F::F32(xEntry.F32("scale"))};
	else if (xName == "field of view")
		x.m_iType = 2, ax = {F::F32(xEntry.F32("duration", 0.0f)), F::F32(xEntry.F32("to"))};
	else if (xName == "message")
		x.m_iType = 4, ax = {F::U16(xEntry.Field("block").U16()), F::U16(0)};
	else if (xName == "loop back")
		x.m_iType = 5, ax = {F::F32(xEntry.F32("seconds", 0.0f)), F::S32(xEntry.S32("to event", -1))};
	else if (xName == "attachment on" || xName == "attachment off" || xName == "attachment restart")
		x.m_iType = xName == "attachment on" ? 6 : xName == "attachment off" ? 7 : 11, ax = {F::U32(xEntry.U32("id"))};
	else if (xName == "next script line")
		x.m_iType = 8;
	else if (xName == "fade")
	{
		const Kelvo_Vector_3 xColour = xEntry.Vector3("colour");
		x.m_iType = 10;
		ax = {F::F32(xColour.x), F::F32(xColour.y), F::F32(xColour.z), F::F32(xEntry.F32("duration", 1.0f)),
			  F::U32(xEntry.U32("fade flags", 1))};
	}
	else if (xName == "depth of field")
		x.m_iType = 12, ax = {F::F32(xEntry.F32("in front")), F::F32(xEntry.F32("behind"))};
	else if (xName == "subtitle")
		x.m_iType = 15, ax = {F::U32(Hash(xEntry.Field("text"))), F::F32(xEntry.F32("duration", 0.0f))};
	else if (xName == "sound")
		x.m_iType = 16, ax = {F::String(xEntry.String("sound"))};
	else if (xName == "change camera")
		x.m_iType = 17;
	else if (xName == "change camera target")
		x.m_iType = 18, ax = {F::String(xEntry.String("camera target"))};
	else if (xName == "attachment control")
	{
		x.m_iType = 19;
		const std::vector<Tool_DiscValue> axEntries = xEntry.Array("entries", 0, 256);
		// The count comes first, then an id and a type for each entry: entries (7, 1) and (9, 0)
		// give 2, 7, 1, 9, 0.
		ax = {F::U32(u32(axEntries.size()))};
		for (const Tool_DiscValue& rxEntry : axEntries)
		{
			Tool_DiscObject xControl = rxEntry.Object();
			ax.push_back(F::U32(xControl.U32("id")));
			ax.push_back(F::U32(xControl.U32("type")));
			xControl.Finish();
		}
	}
	else
		xKind.Fail("unknown event kind \"" + xName + "\"");
	xEntry.Finish();
	return x;
}
} // namespace

// A cutscene (CUTS at version 16) with its actors (CTAC 15), their tracks (CTTR 7) and attachments
// (CTAT 1) and its events (CTEV 11), every name of a skin or an animation resolved to its index in the
// cutscene's lists and every shape, effect and text key to the hash of its name.
void Tool_WriteDiscCutscene(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscCutscene::Cutscene xScene;
	xScene.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), false);
	xScene.m_iFlags = s32(Flags(rxEntry, "flags", s_axCutsceneFlags));
	xScene.m_fEndTime = rxEntry.F32("end time", 0.0f);
	xScene.m_fStartTime = rxEntry.F32("start time", 0.0f);
	if (rxEntry.Has("position"))
	{
		const Kelvo_Vector_3 xPosition = rxEntry.Vector3("position");
		xScene.m_afPosition[0] = xPosition.x;
		xScene.m_afPosition[1] = xPosition.y;
		xScene.m_afPosition[2] = xPosition.z;
	}
	xScene.m_xDirectory = rxEntry.Has("directory") ? rxEntry.String("directory") : std::string("");
	xScene.m_xSoundTrack = rxEntry.Has("sound track") ? rxEntry.String("sound track") : std::string("");
	xScene.m_fVolume = rxEntry.F32("volume", 1.0f);
	xScene.m_uEndMessageBlock = rxEntry.U16("end block", 0xFFFF);
	Lists xLists;
	// The four lists have fixed slots: skins, skin files, animations, animation files. They must
	// be read before the actors, whose skin and animation names are turned into indices here. The
	// names of the two file lists are not kept, as no record refers to them by name.
	xLists.m_axSkins = ReadList(rxEntry, "skins", xScene.m_axLists[0]);
	ReadList(rxEntry, "skin files", xScene.m_axLists[1]);
	xLists.m_axAnimations = ReadList(rxEntry, "animations", xScene.m_axLists[2]);
	ReadList(rxEntry, "animation files", xScene.m_axLists[3]);
	std::vector<ActorEntry> axActors;
	for (const Tool_DiscValue& rxActor : rxEntry.Array("actors", 0, 256))
	{
		axActors.push_back(ReadActor(rxActor, xLists));
		// Added only after the actor has been read. ReadActor sets m_xName for every type, so
		// there is a name to dereference.
		xLists.m_axActors.push_back(*axActors.back().m_xActor.m_xName);
	}
	std::vector<W_DiscCutscene::Event> axEvents;
	for (const Tool_DiscValue& rxEvent : rxEntry.Array("events", 0, 1024))
		axEvents.push_back(ReadEvent(rxEvent, xLists));
	rxEntry.Finish();
	// Both counts go into the cutscene record, which is written before the actors and events, so
	// those have to be read in full first. It also means that a Fail while reading comes before
	// anything is written to rxOut.
	xScene.m_iNumberOfActors = s32(axActors.size());
	xScene.m_iNumberOfEvents = s32(axEvents.size());
	W_DiscCutscene::WriteCutscene(rxOut, xScene);
	// Each actor is followed directly by its own tracks and then its attachments, before the next
	// actor; the events come last. An actor A with two tracks and an actor B with one attachment
	// give A, track, track, B, attachment.
	for (const ActorEntry& rxActor : axActors)
	{
		W_DiscCutscene::WriteActor(rxOut, rxActor.m_xActor);
		for (const W_DiscCutscene::Track& rxTrack : rxActor.m_axTracks)
			W_DiscCutscene::WriteTrack(rxOut, rxTrack);
		for (const W_DiscCutscene::Attachment& rxAttachment : rxActor.m_axAttachments)
			W_DiscCutscene::WriteAttachment(rxOut, rxAttachment);
	}
	for (const W_DiscCutscene::Event& rxEvent : axEvents)
		W_DiscCutscene::WriteEvent(rxOut, rxEvent);
}

// A cutscene controller entity (ENTI, classification 3): its GUID, the cutscene it plays and whether it
// starts it when the level starts (false by default).
void Tool_WriteDiscCutsceneController(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	// Read with the same Tool_DiscPlainName setting as the cutscene's own name, so both sides are
	// held to the same form. The controller stores only a pointer to this string, so it has to
	// stay alive until the record has been built.
	const std::string xName = Tool_DiscPlainName(rxEntry.Field("cutscene"), false);
	Tool_CutsceneEntityWriter::Controller xController;
	xController.m_szName = xName.c_str();
	// A separate switch from the cutscene flag "auto start" (0x8): this one is the top bit of the
	// controller's state flags.
	xController.m_uStateFlags = rxEntry.Bool("auto start", false) ? kuControllerAutoStart : 0;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusControllerClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_CutsceneEntityWriter::ControllerRecord(xController));
}

// A page of localised strings (HTXT, version 1) named by `page`, each string found by the hash of its
// name: the cutscenes' subtitles come from the page "cutscene".
void Tool_WriteDiscTextPage(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uPage = Hash(rxEntry.Field("page"));
	std::vector<Tool_HashedString> axStrings;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("strings", 1, 1024))
	{
		Tool_DiscObject xString = rxSource.Object();
		std::u16string xText;
		// Each byte becomes one 16-bit unit. The step through unsigned char keeps bytes from 128
		// up from being sign-extended where char is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
		for (char c : xString.String("text"))
			xText.push_back(char16_t(static_cast<unsigned char>(c)));
		// The key is made by the same Hash as the "text" of a "subtitle" event, so using the same
		// name in both places gives the same key.
		axStrings.push_back(Tool_HashedString{Hash(xString.Field("name")), xText});
		xString.Finish();
	}
	rxEntry.Finish();
	Tool_TextChunkWriter::WriteHashedText(rxOut, 1, uPage, axStrings);
}

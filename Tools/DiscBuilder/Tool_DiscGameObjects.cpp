#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_LightWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_GameObjectWriter G_DiscGameObjects;
typedef Tool_NodeWriter N;

constexpr u16 kusInteractiveClassification = 0x8013;
constexpr u16 kusInteractionTriggerClassification = 0x801A;
constexpr u16 kusLiftClassification = 21, kusGrumbolFlapClassification = 0x8028;
constexpr u16 kusAdvancedLightClassification = 17;
constexpr u16 kusLiftNodeClassification = 63;
constexpr u16 kusLiftSplineClassification = 64;
constexpr u32 kuStatic = 0, kuExternallyControlled = 3;
constexpr u32 kuPhysicsObject = 0x1, kuStaticObject = 0x2, kuNoCollisions = 0x4;
constexpr u32 kuUsableActive = 0x80000000u;
constexpr u32 kuLiftNodeStopHere = 0x80000000u;
// The last interaction a trigger may wait for.
constexpr s64 kiLastInteraction = 78;
constexpr f32 kfAnyHeading = 3.1415927f;

// The characters by their bit in an interactive object's mask and their slot in its animation rows.
const char* const s_aszCharacters[] = {"Jorv", "Tovik", "Wenn", "Tillow", "Halda"};

u32 EntityGuid(const Tool_DiscValue& rxGuid)
{
	const u32 uGuid = rxGuid.U32();
	if (uGuid == 999)
		rxGuid.Fail("999 stands for no entity");
	return uGuid;
}

u32 NameHash(const Tool_DiscValue& rxName) { return Tool_DiscNameHash(rxName); }

void SetPosition(f32 (&rafPosition)[3], const Kelvo_Vector_3& rvPosition)
{
	rafPosition[0] = rvPosition.x;
	rafPosition[1] = rvPosition.y;
	rafPosition[2] = rvPosition.z;
}

// "turn": a rotation as [x, y, z, w], made unit length; unturned when absent.
void ReadTurn(Tool_DiscObject& rxEntry, f32 (&rafTurn)[4])
{
	if (!rxEntry.Has("turn"))
		return;
	const std::vector<Tool_DiscValue> axTurn = rxEntry.Array("turn", 4, 4);
	f32 fLength = 0.0f;
	for (size_t i = 0; i < 4; ++i)
	{
		rafTurn[i] = axTurn[i].F32();
		fLength += rafTurn[i] * rafTurn[i];
	}
	if (!(fLength > 1e-12f))
		rxEntry.Field("turn").Fail("expected a rotation of some length");
	fLength = std::sqrt(fLength);
	for (f32& rf : rafTurn)
		rf /= fLength;
}

// Per-character clip names, {"Tovik": "clip", ...}, into the slots of the interactive's rows.
void ReadCharacterClips(Tool_DiscObject& rxEntry, const char* szName, u32 (&rauHashes)[5])
{
	if (!rxEntry.Has(szName))
		return;
	Tool_DiscObject xClips = rxEntry.Field(szName).Object();
	for (size_t i = 0; i < std::size(s_aszCharacters); ++i)
		if (xClips.Has(s_aszCharacters[i]))
			rauHashes[i] = NameHash(xClips.Field(s_aszCharacters[i]));
	xClips.Finish();
}
} // namespace

u32 Tool_DiscNameHash(const Tool_DiscValue& rxName)
{
	return Kelvo_GetHashID(Tool_DiscPlainName(rxName, false).c_str());
}

// An interactive object (classification 0x8013) such as a lever: its GUID (not 999), position and
// "turn", shown as "shape" or as the skin "skin" resting in the clip "animation", an externally
// controlled body, active unless "active" is false. The characters of "characters" (the mask, bit i
// for Jorv, Tovik, Wenn, Tillow, Halda; all by default) use it from within "use radius" (1.5 m) of its
// use origin "use from" (an offset in the object's space, [0, 0, 0]) facing "use heading" (radians,
// 0) give or take "heading tolerance" (any heading by default). Using it plays, per character,
// "player animations" and "object animations" ({"Tovik": clip, ...}); message 3 makes it usable again
// and plays "reset animation". "events" name the static message blocks its events fire. Written as
// version 2 around the usable object's version 5.
void Tool_WriteDiscInteractiveObject(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	G_DiscGameObjects::Bases xBases;
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	SetPosition(xBases.m_xRecord.m_afPosition, rxEntry.Vector3("position"));
	ReadTurn(rxEntry, xBases.m_xRecord.m_afOrientation);
	xBases.m_xBlock.m_uType = kuExternallyControlled;
	if (!rxEntry.Has("shape") && !rxEntry.Has("skin"))
		rxEntry.Value().Fail("expected one of \"shape\" and \"skin\"");
	if (rxEntry.Has("shape") && rxEntry.Has("skin"))
		rxEntry.Field("skin").Fail("expected only one of \"shape\" and \"skin\"");
	if (rxEntry.Has("shape"))
		xBases.m_xRecord.m_uFileID = NameHash(rxEntry.Field("shape"));
	else
	{
		xBases.m_xRecord.m_uSkinID = NameHash(rxEntry.Field("skin"));
		if (rxEntry.Has("animation"))
			xBases.m_xRecord.m_uAnimID = NameHash(rxEntry.Field("animation"));
	}
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject;
	xBases.m_xRecord.m_axEvents = Tool_DiscEvents(rxEntry);

	G_DiscGameObjects::Interactive xObject;
	xObject.m_uVandrels = static_cast<u32>(rxEntry.Has("characters") ? rxEntry.Field("characters").Integer(0, 0x1F) : 0x1F);
	xObject.m_fUseRadius = rxEntry.F32("use radius", 1.5f);
	if (!(xObject.m_fUseRadius > 0.0f))
		rxEntry.Field("use radius").Fail("expected a radius above 0");
	if (rxEntry.Has("use from"))
		SetPosition(xObject.m_afOriginOffset, rxEntry.Vector3("use from"));
	xObject.m_fOriginAngle = rxEntry.F32("use heading", 0.0f);
	xObject.m_fUseAngleTolerance = rxEntry.F32("heading tolerance", kfAnyHeading);
	if (!(xObject.m_fUseAngleTolerance >= 0.0f))
		rxEntry.Field("heading tolerance").Fail("expected an angle of 0 or more");
	ReadCharacterClips(rxEntry, "player animations", xObject.m_auPlayerAnimHashes);
	ReadCharacterClips(rxEntry, "object animations", xObject.m_auObjectAnimHashes);
	if (rxEntry.Has("reset animation"))
		xObject.m_uResetAnimHash = NameHash(rxEntry.Field("reset animation"));
	if (rxEntry.Has("use sound"))
		xObject.m_uSoundUseHash = NameHash(rxEntry.Field("use sound"));
	if (rxEntry.Has("done sound"))
		xObject.m_uSoundDoneHash = NameHash(rxEntry.Field("done sound"));
	xObject.m_xUsable.m_uFlags = rxEntry.Bool("active", true) ? kuUsableActive : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusInteractiveClassification, 0, G_DiscGameObjects::WriteInteractive(2, xObject, xBases));
}

// An interaction trigger (classification 0x801A, no client entity): its GUID, the "interaction" it
// waits for (0 to 78) and the trigger head: "active" (true) and "blocks" by name, as for the time
// trigger.
void Tool_WriteDiscInteractionTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	static const char* const s_aszBlocks[] = {"activation", "deactivation", "trigger", "destruction", "untrigger"};
	G_DiscGameObjects::InteractionTrigger xTrigger;
	const u32 uGuid = rxEntry.U32("guid");
	xTrigger.m_uInteraction = static_cast<u32>(rxEntry.Field("interaction").Integer(0, kiLastInteraction));
	xTrigger.m_bActive = rxEntry.Bool("active", true);
	if (rxEntry.Has("blocks"))
	{
		Tool_DiscObject xBlocks = rxEntry.Field("blocks").Object();
		for (size_t i = 0; i < std::size(s_aszBlocks); ++i)
			if (xBlocks.Has(s_aszBlocks[i]))
				xTrigger.m_ausBlocks[i] = static_cast<u16>(xBlocks.Field(s_aszBlocks[i]).Integer(0, 0xFFFE));
		xBlocks.Finish();
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusInteractionTriggerClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGameObjects::WriteInteractionTrigger(xTrigger));
}

// A game lift (classification 21) with its track: the lift of GUID "guid" (not 999), shown and
// colliding as "shape", rests at "position"; message 68 starts it along a straight lift spline
// ("spline", its GUID) of "time" seconds (2) from the lift node "nodes"[0] at the position to the lift
// node "nodes"[1], "travel" ([x, y, z], not of length 0) further, where it stops. Written as the
// spline, the two nodes, then the lift (version 0). With "class" "grumbol flap" the lift's record goes
// under the Grumbol boss's flap (0x8028) in place of the plain lift ("lift", 21).
void Tool_WriteDiscGameLift(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	const u32 uSpline = EntityGuid(rxEntry.Field("spline"));
	const std::vector<Tool_DiscValue> axNodes = rxEntry.Array("nodes", 2, 2);
	const u32 auNodes[2] = {EntityGuid(axNodes[0]), EntityGuid(axNodes[1])};
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	const Tool_DiscValue xTravelValue = rxEntry.Field("travel");
	const Kelvo_Vector_3 vTravel = xTravelValue.Vector3();
	const f32 fLength = std::sqrt(vTravel.x * vTravel.x + vTravel.y * vTravel.y + vTravel.z * vTravel.z);
	if (!(fLength > 1e-6f))
		xTravelValue.Fail("expected a travel of some length");
	const f32 fTime = rxEntry.F32("time", 2.0f);
	if (!(fTime > 0.0f))
		rxEntry.Field("time").Fail("expected a time above 0");
	const u32 uShape = NameHash(rxEntry.Field("shape"));
	u16 usClassification = kusLiftClassification;
	if (rxEntry.Has("class"))
	{
		const Tool_DiscValue xClass = rxEntry.Field("class");
		const std::string xName = xClass.String();
		if (xName == "grumbol flap")
			usClassification = kusGrumbolFlapClassification;
		else if (xName != "lift")
			xClass.Fail("is not lift or grumbol flap");
	}
	rxEntry.Finish();

	// The spline's control points run one step before the start to one step past the end.
	N::LiftSpline xSpline;
	xSpline.m_xSpline.m_uSourceNode = auNodes[0];
	xSpline.m_xSpline.m_uTargetNode = auNodes[1];
	xSpline.m_xSpline.m_iCount = 4;
	xSpline.m_xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	for (int k = -1; k <= 2; ++k)
		xSpline.m_xSpline.m_afPoints.insert(xSpline.m_xSpline.m_afPoints.end(),
											{vPosition.x + vTravel.x * f32(k), vPosition.y + vTravel.y * f32(k), vPosition.z + vTravel.z * f32(k)});
	xSpline.m_xSpline.m_afDistances = {0.0f, fLength, 2.0f * fLength};
	xSpline.m_aucGraph = N::GraphBlock(10003, {1.0f});
	xSpline.m_fTotalTime = fTime;
	Tool_EntityChunkWriter::WriteEntity(rxOut, uSpline, kusLiftSplineClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										N::LiftSplineRecord(xSpline));
	const f32 afAngles[3] = {0.0f, 0.0f, 0.0f};
	for (u32 i = 0; i < 2; ++i)
	{
		N::Node xNode;
		SetPosition(xNode.m_afPosition, Kelvo_Vector_3(vPosition.x + vTravel.x * f32(i), vPosition.y + vTravel.y * f32(i),
													   vPosition.z + vTravel.z * f32(i)));
		xNode.m_auSplines = {uSpline};
		Tool_EntityChunkWriter::WriteEntity(rxOut, auNodes[i], kusLiftNodeClassification, Tool_EntityChunkWriter::kuFlagNoClient,
											N::LiftNodeRecord(0, xNode, afAngles, i == 1 ? kuLiftNodeStopHere : 0u));
	}

	N::LiftBlock xBlock;
	xBlock.m_uSpline = uSpline;
	G_DiscGameObjects::Bases xBases;
	SetPosition(xBases.m_xRecord.m_afPosition, vPosition);
	xBases.m_xRecord.m_uFileID = uShape;
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject;
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, usClassification, 0, G_DiscGameObjects::WriteLift(0, xBlock, xBases));
}

// An advanced light (classification 17): its GUID (not 999) at "position", lighting "colour" (three
// whole numbers 0 to 255, [255, 255, 255]) over "range" metres (8) at "brightness" (1); on from the
// start unless "active" is false (message 3 switches it on, 4 off). Its "corona" (none by default) is
// the halo drawn at it while it is on, {"radius": metres above 0, "texture": a texture's name}: the
// game's look draws surfaces unlit, so the halo is what shows the light on the screen. It has no shape
// and collides with nothing. Written as version 0 around the physics object's version 3.
void Tool_WriteDiscAdvancedLight(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	G_DiscGameObjects::Bases xBases;
	SetPosition(xBases.m_xRecord.m_afPosition, rxEntry.Vector3("position"));
	xBases.m_xBlock.m_uType = kuStatic;
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject | kuStaticObject | kuNoCollisions;
	Tool_LightWriter::Advanced xLight;
	for (f32& rf : xLight.m_xLight.m_afColour)
		rf = 255.0f;
	if (rxEntry.Has("colour"))
	{
		const std::vector<Tool_DiscValue> axColour = rxEntry.Array("colour", 3, 3);
		for (size_t i = 0; i < 3; ++i)
			xLight.m_xLight.m_afColour[i] = static_cast<f32>(axColour[i].Integer(0, 255));
	}
	// Steady: the strobe's start and end colours are the light's own.
	for (size_t i = 0; i < 3; ++i)
	{
		xLight.m_afSettings[Tool_LightWriter::START_R + i] = xLight.m_xLight.m_afColour[i];
		xLight.m_afSettings[Tool_LightWriter::END_R + i] = xLight.m_xLight.m_afColour[i];
	}
	xLight.m_xLight.m_fRange = rxEntry.F32("range", 8.0f);
	if (!(xLight.m_xLight.m_fRange > 0.0f))
		rxEntry.Field("range").Fail("expected a range above 0");
	xLight.m_afSettings[Tool_LightWriter::START_RADIUS] = xLight.m_afSettings[Tool_LightWriter::END_RADIUS] = xLight.m_xLight.m_fRange;
	xLight.m_xLight.m_fBrightness = rxEntry.F32("brightness", 1.0f);
	if (!rxEntry.Bool("active", true))
		xLight.m_uFlags &= ~Tool_LightWriter::kuActive;
	if (rxEntry.Has("corona"))
	{
		Tool_DiscObject xCorona = rxEntry.Field("corona").Object();
		const Tool_DiscValue xRadius = xCorona.Field("radius");
		xLight.m_xLight.m_fCoronaRadius = xRadius.F32();
		if (!(xLight.m_xLight.m_fCoronaRadius > 0.0f))
			xRadius.Fail("expected a radius above 0");
		// Textures are known by the hash of their name without its extension.
		xLight.m_xLight.m_uCoronaTexture =
			Kelvo_GetHashID_IgnoreExtension(Tool_DiscPlainName(xCorona.Field("texture"), true).c_str());
		xLight.m_xLight.m_uFlags |= Tool_LightWriter::kuHasCorona;
		xCorona.Finish();
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusAdvancedLightClassification, 0,
										G_DiscGameObjects::WriteAdvancedLight(0, xLight, 3, G_DiscGameObjects::PhysicsObject{}, xBases));
}

namespace
{
// The objects a character plays on.
constexpr u32 kuDynamic = 1, kuActive = 0x80000000u;
constexpr u16 kusPhysicsObjectClassification = 7;
constexpr u16 kusTrampolineClassification = 0x8012;
constexpr u16 kusSeeSawClassification = 0x801B;
constexpr u16 kusShoverClassification = 0x800E;
constexpr u16 kusUpdraftClassification = 0x8010;
constexpr u32 kuTrampolineHasTarget = 0x80000000u;
constexpr u32 kuShoverAddsImpulse = 0x40000000u;

// The heading: a turn about the vertical axis in radians (0 faces +Z), written as the record's
// orientation, a quaternion [x, y, z, w].
void ReadHeading(Tool_DiscObject& rxEntry, f32 (&rafOrientation)[4])
{
	const f32 a = rxEntry.F32("heading", 0.0f);
	const f32 af[4] = {0.0f, std::sin(0.5f * a), 0.0f, std::cos(0.5f * a)};
	std::copy(af, af + 4, rafOrientation);
}

// The bases of an object at "position" turned by "heading", showing and colliding as "shape" with a
// body of the kind.
G_DiscGameObjects::Bases ShownBases(Tool_DiscObject& rxEntry, u32 uBody)
{
	G_DiscGameObjects::Bases xBases;
	SetPosition(xBases.m_xRecord.m_afPosition, rxEntry.Vector3("position"));
	ReadHeading(rxEntry, xBases.m_xRecord.m_afOrientation);
	xBases.m_xBlock.m_uType = uBody;
	xBases.m_xRecord.m_uFileID = NameHash(rxEntry.Field("shape"));
	xBases.m_xRecord.m_uPhysicalObjectFlags = uBody == kuStatic ? kuPhysicsObject | kuStaticObject : kuPhysicsObject;
	return xBases;
}

// The bases of an unseen object at "position" (turned by "heading" when it has one), whose placeholder
// body collides with nothing.
G_DiscGameObjects::Bases UnseenBases(Tool_DiscObject& rxEntry, bool bHeading)
{
	G_DiscGameObjects::Bases xBases;
	SetPosition(xBases.m_xRecord.m_afPosition, rxEntry.Vector3("position"));
	if (bHeading)
		ReadHeading(rxEntry, xBases.m_xRecord.m_afOrientation);
	xBases.m_xBlock.m_uType = kuStatic;
	xBases.m_xRecord.m_uPhysicalObjectFlags = kuPhysicsObject | kuStaticObject | kuNoCollisions;
	return xBases;
}

f32 Positive(Tool_DiscObject& rxEntry, const char* szName, f32 fDefault)
{
	const f32 f = rxEntry.F32(szName, fDefault);
	if (!(f > 0.0f))
		rxEntry.Field(szName).Fail("expected a value above 0");
	return f;
}

// Two numbers [x, z], one for each tilt.
void ReadPair(Tool_DiscObject& rxEntry, const char* szName, f32& rfX, f32& rfZ)
{
	if (!rxEntry.Has(szName))
		return;
	const std::vector<Tool_DiscValue> ax = rxEntry.Array(szName, 2, 2);
	rfX = ax[0].F32();
	rfZ = ax[1].F32();
}
} // namespace

// A game physics object (classification 7, version 3): its GUID (not 999) at "position" turned by
// "heading", showing and colliding as "shape", its body "static" (the default), "dynamic" or
// "externally controlled".
void Tool_WriteDiscGamePhysicsObject(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	u32 uBody = kuStatic;
	if (rxEntry.Has("body"))
	{
		const Tool_DiscValue xBody = rxEntry.Field("body");
		const std::string xKind = xBody.String();
		if (xKind == "dynamic")
			uBody = kuDynamic;
		else if (xKind == "externally controlled")
			uBody = kuExternallyControlled;
		else if (xKind != "static")
			xBody.Fail("expected \"static\", \"dynamic\" or \"externally controlled\"");
	}
	const G_DiscGameObjects::Bases xBases = ShownBases(rxEntry, uBody);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusPhysicsObjectClassification, 0, G_DiscGameObjects::WritePhysicsObject(3, {}, xBases));
}

// A trampoline (classification 0x8012, version 3): its GUID (not 999) at "position" turned by
// "heading", showing and colliding as "shape", an externally controlled body; it flings an actor
// landing on it "bounce" ([x, y, z]: the height of the flight in y and its travel in x and z; [0, 5, 0])
// or, with "target" ([x, y, z]), onto the target, playing the sound event "sound" (none).
void Tool_WriteDiscTrampoline(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	const G_DiscGameObjects::Bases xBases = ShownBases(rxEntry, kuExternallyControlled);
	G_DiscGameObjects::Trampoline xPad;
	if (rxEntry.Has("bounce"))
		SetPosition(xPad.m_afBounce, rxEntry.Vector3("bounce"));
	if (rxEntry.Has("target"))
	{
		SetPosition(xPad.m_afTarget, rxEntry.Vector3("target"));
		xPad.m_uFlags = kuTrampolineHasTarget;
	}
	if (rxEntry.Has("sound"))
		xPad.m_uSoundHash = NameHash(rxEntry.Field("sound"));
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusTrampolineClassification, 0, G_DiscGameObjects::WriteTrampoline(3, xPad, xBases));
}

// A see-saw (classification 0x801B, version 4): its GUID (not 999), showing and colliding as "shape",
// tilting about "pivot" (a point of the shape's space, [0, 0, 0]) held at "position" plus the pivot,
// turned by "heading". Its own weight, "mass" (10) at "centre of mass" ([0, 0, 0], the shape's space),
// and its riders' tilt it; "limit" (0.1745 radians) holds each tilt either way, "springs" and "drags"
// ([x, z] each, [5, 5]) pull it back and slow it; "tilt" ([x, z], [0, 0]) is its tilt at the start.
void Tool_WriteDiscSeeSaw(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	const G_DiscGameObjects::Bases xBases = ShownBases(rxEntry, kuExternallyControlled);
	G_DiscGameObjects::SeeSaw x;
	const Kelvo_Vector_3 vPivot = rxEntry.Has("pivot") ? rxEntry.Vector3("pivot") : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	SetPosition(x.m_afPivot, vPivot);
	x.m_afPivotWorld[0] = xBases.m_xRecord.m_afPosition[0] + vPivot.x;
	x.m_afPivotWorld[1] = xBases.m_xRecord.m_afPosition[1] + vPivot.y;
	x.m_afPivotWorld[2] = xBases.m_xRecord.m_afPosition[2] + vPivot.z;
	x.m_afOrient[1] = rxEntry.F32("heading", 0.0f);
	if (rxEntry.Has("centre of mass"))
		SetPosition(x.m_afCentreOfMass, rxEntry.Vector3("centre of mass"));
	x.m_afSettings[0] = Positive(rxEntry, "mass", 10.0f);
	const f32 fLimit = Positive(rxEntry, "limit", 0.1745f);
	x.m_afSettings[1] = x.m_afSettings[3] = -fLimit;
	x.m_afSettings[2] = x.m_afSettings[4] = fLimit;
	ReadPair(rxEntry, "springs", x.m_afSettings[7], x.m_afSettings[8]);
	ReadPair(rxEntry, "drags", x.m_afSettings[9], x.m_afSettings[10]);
	ReadPair(rxEntry, "tilt", x.m_afRelativeOrient[0], x.m_afRelativeOrient[2]);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusSeeSawClassification, 0, G_DiscGameObjects::WriteSeeSaw(4, x, xBases));
}

// A shover (classification 0x800E, version 0, no client entity): an unseen box ("min", "max" in its own
// space) at "position" turned by "heading" that pushes the actors touching it along its heading turned
// by "angle" (radians, 0) at "lateral" (10) and up at "vertical" (5), per second when "adds impulse"
// (false); active unless "active" is false.
void Tool_WriteDiscShover(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	const G_DiscGameObjects::Bases xBases = UnseenBases(rxEntry, true);
	G_DiscGameObjects::Shover x;
	const Kelvo_Vector_3 vMin = rxEntry.Vector3("min");
	const Tool_DiscValue xMax = rxEntry.Field("max");
	const Kelvo_Vector_3 vMax = xMax.Vector3();
	if (!(vMax.x > vMin.x && vMax.y > vMin.y && vMax.z > vMin.z))
		xMax.Fail("expected each of max's above min's");
	const f32 afBox[6] = {vMin.x, vMax.x, vMin.y, vMax.y, vMin.z, vMax.z};
	std::copy(afBox, afBox + 6, x.m_afBox);
	x.m_fLateral = rxEntry.F32("lateral", 10.0f);
	x.m_fVertical = rxEntry.F32("vertical", 5.0f);
	x.m_fAngle = rxEntry.F32("angle", 0.0f);
	x.m_uFlags = (rxEntry.Bool("active", true) ? kuActive : 0u) | (rxEntry.Bool("adds impulse", false) ? kuShoverAddsImpulse : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusShoverClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGameObjects::WriteShover(0, x, xBases));
}

// An updraft (classification 0x8010, version 0, no client entity): an unseen column of rising air, its
// foot at "position", "height" (10) high and "radius" (2) wide, rising at "speed" (10) at its foot;
// active unless "active" is false.
void Tool_WriteDiscUpdraft(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = EntityGuid(rxEntry.Field("guid"));
	const G_DiscGameObjects::Bases xBases = UnseenBases(rxEntry, false);
	G_DiscGameObjects::Updraft x;
	x.m_fHeight = Positive(rxEntry, "height", 10.0f);
	x.m_fRadius = Positive(rxEntry, "radius", 2.0f);
	x.m_fSpeed = rxEntry.F32("speed", 10.0f);
	x.m_uFlags = rxEntry.Bool("active", true) ? kuActive : 0u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusUpdraftClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										G_DiscGameObjects::WriteUpdraft(0, x, xBases));
}

// The soft ball's particles: carried with the character, relaxed towards their rest shape, bulged
// near the ground and squashed by a slam, and kept out of the static world by rays from the centre.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_RestFrame.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_OneShotLineSet.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

namespace
{
constexpr u32 N = Vand_Tovik_Tovikball::kuNumParticles;
// The share of the way to its carried rest place that a particle covers in one step, whatever the
// step's length in time. At 1 the ball would follow the character rigidly, apart from the forces.
constexpr f32 kfRelaxation = 0.75f;
constexpr f32 kfSpringStiffness = 0.9f;
constexpr f32 kfDownwardRayLength = 1.3f;
// The bulge ends at 0.5 above the centre, measured along the ground's normal, and reaches its full
// 0.2 at 1.0 below it.
constexpr f32 kfBulgeTop = 0.5f, kfBulge = 0.2f;
constexpr f32 kfSquashSpread = 0.5f, kfSquashSink = 0.1f;
// The box reaches 1.0 from the centre along each axis, so the nominal radius of 0.8 fits inside
// it.
constexpr f32 kfCacheHalfSize = 1.0f, kfCacheMargin = 1.0f;
// Given both to the cache and to the direct rays, so switching "TovikBall.UseEnvCache" does not
// change which polygons are skipped.
constexpr u16 kusIgnoredPolyFlags = 4;
constexpr u32 kuSpringColour = 0xFF0000FF, kuRadialColour = 0xFF00FF00;
// The rolling ball's collision extents, which the model's box is grown by.
constexpr int kiBallExtentsType = 1;
constexpr u32 kuNoGuid = 999;
// The skin is drawn this far above the place the character gives.
constexpr f32 kfDrawLift = 0.05f;

// The attachment sets by ball model: five model hashes and their ids each.
struct AttachmentSet
{
	// Entry i is linked at entry i of kauAttachmentMarkers, so both lists must keep the same
	// order.
	u32 m_auModels[Vand_Tovik_Tovikball::kuNumAttachments];
	// The five ids run on from this one, so sets must start at least five apart: the default set
	// takes 0xC36F to 0xC373 and the next one starts at 0xC374.
	u32 m_uFirstID;
};
constexpr AttachmentSet kxDefaultSet = {{0x27D8720D, 0x27D575BD, 0x27D575C3, 0xD3D26454, 0xD3D2645A}, 0xC36F};
constexpr struct
{
	u32 m_uModel;
	AttachmentSet m_xSet;
} kaxCostumeSets[] = {
	{0x5FACD84F, {{0xAED487D0, 0xAED18B80, 0xAED18B86, 0x2C5906F1, 0x2C5906F7}, 0xC374}},
	{0xD3506579, {{0xEC0CA4E6, 0xEC09A896, 0xEC09A89C, 0x96248C9B, 0x96248CA1}, 0xC381}},
	{0x27DA5427, {{0x4F72B2F8, 0x4F6FB6A8, 0x4F6FB6AE, 0x9F8040C9, 0x9F8040CF}, 0xC379}},
};
constexpr u32 kauAttachmentMarkers[Vand_Tovik_Tovikball::kuNumAttachments] = {0x0030CDE0, 0x002DD190, 0x002DD196,
																			   0x0032A01E, 0x0032A024};

// Gives a pointer to constant data that the caller must not free, or null for a model without a
// set, which then simply gets no attachments.
const AttachmentSet* SetOf(u32 uModel)
{
	if (uModel == Kelvo_GetHashID("TovikBall"))
		return &kxDefaultSet;
	for (const auto& rxCostume : kaxCostumeSets)
		if (rxCostume.m_uModel == uModel)
			return &rxCostume.m_xSet;
	return nullptr;
}

// Normalise works in place, so a copy is taken and the caller's vector stays as it was.
Kelvo_Vector_3 Unit(const Kelvo_Vector_3& v)
{
	Kelvo_Vector_3 x = v;
	x.Normalise();
	return x;
}
} // namespace

// Pairs of particle numbers, lower first. Particle 0, the root, is in none of them. The count
// agrees with the faces: 80 triangles of 3 sides, each side shared by two, make 120 edges.
const u8 Vand_Tovik_Tovikball::g_aaucEdges[kuNumSprings][2] = {
	{41, 42}, {40, 42}, {39, 42}, {38, 42}, {37, 42}, {40, 41}, {37, 41}, {36, 41}, {35, 41}, {34, 41},
	{39, 40}, {36, 40}, {28, 40}, {27, 40}, {38, 39}, {30, 39}, {29, 39}, {28, 39}, {37, 38}, {32, 38},
	{31, 38}, {30, 38}, {34, 37}, {33, 37}, {32, 37}, {35, 36}, {27, 36}, {26, 36}, {17, 36}, {34, 35},
	{26, 35}, {25, 35}, {33, 34}, {25, 34}, {24, 34}, {32, 33}, {24, 33}, {23, 33}, {31, 32}, {23, 32},
	{22, 32}, {30, 31}, {22, 31}, {21, 31}, {29, 30}, {21, 30}, {20, 30}, {28, 29}, {20, 29}, {19, 29},
	{27, 28}, {19, 28}, {18, 28}, {18, 27}, {17, 27}, {25, 26}, {17, 26}, {16, 26}, {15, 26}, {24, 25},
	{15, 25}, {14, 25}, {23, 24}, {14, 24}, {13, 24}, {22, 23}, {13, 23}, {12, 23}, {21, 22}, {12, 22},
	{11, 22}, {20, 21}, {11, 21}, {10, 21}, {19, 20}, {10, 20}, {9, 20}, {18, 19}, {9, 19}, {8, 19},
	{17, 18}, {8, 18}, {7, 18}, {16, 17}, {7, 17}, {15, 16}, {7, 16}, {6, 16}, {14, 15}, {6, 15},
	{5, 15}, {13, 14}, {5, 14}, {12, 13}, {5, 13}, {4, 13}, {11, 12}, {4, 12}, {10, 11}, {4, 11},
	{3, 11}, {9, 10}, {3, 10}, {8, 9}, {3, 9}, {2, 9}, {7, 8}, {2, 8}, {6, 7}, {2, 7},
	{5, 6}, {2, 6}, {1, 6}, {4, 5}, {1, 5}, {3, 4}, {1, 4}, {2, 3}, {1, 3}, {1, 2},
};
// Corners stand in ascending order rather than by winding, so the order says nothing about which
// side of a triangle faces outwards.
const u8 Vand_Tovik_Tovikball::g_aaucFaces[kuNumFaces][3] = {
	{40, 41, 42}, {39, 40, 42}, {38, 39, 42}, {37, 41, 42}, {37, 38, 42}, {36, 40, 41}, {35, 36, 41}, {34, 37, 41},
	{34, 35, 41}, {28, 39, 40}, {27, 36, 40}, {27, 28, 40}, {30, 38, 39}, {29, 30, 39}, {28, 29, 39}, {32, 37, 38},
	{31, 32, 38}, {30, 31, 38}, {33, 34, 37}, {32, 33, 37}, {26, 35, 36}, {17, 27, 36}, {17, 26, 36}, {25, 34, 35},
	{25, 26, 35}, {24, 33, 34}, {24, 25, 34}, {23, 32, 33}, {23, 24, 33}, {22, 31, 32}, {22, 23, 32}, {21, 30, 31},
	{21, 22, 31}, {20, 29, 30}, {20, 21, 30}, {19, 28, 29}, {19, 20, 29}, {18, 27, 28}, {18, 19, 28}, {17, 18, 27},
	{16, 17, 26}, {15, 25, 26}, {15, 16, 26}, {14, 24, 25}, {14, 15, 25}, {13, 23, 24}, {13, 14, 24}, {12, 22, 23},
	{12, 13, 23}, {11, 21, 22}, {11, 12, 22}, {10, 20, 21}, {10, 11, 21}, {9, 19, 20}, {9, 10, 20}, {8, 18, 19},
	{8, 9, 19}, {7, 17, 18}, {7, 8, 18}, {7, 16, 17}, {6, 15, 16}, {6, 7, 16}, {5, 14, 15}, {5, 6, 15},
	{5, 13, 14}, {4, 12, 13}, {4, 5, 13}, {4, 11, 12}, {3, 10, 11}, {3, 4, 11}, {3, 9, 10}, {2, 8, 9},
	{2, 3, 9}, {2, 7, 8}, {2, 6, 7}, {1, 5, 6}, {1, 2, 6}, {1, 4, 5}, {1, 3, 4}, {1, 2, 3},
};

bool Vand_Tovik_Tovikball::s_bRenderSprings = false;
bool Vand_Tovik_Tovikball::s_bRenderRadials = false;
bool Vand_Tovik_Tovikball::s_bRenderSkin = true;
bool Vand_Tovik_Tovikball::s_bUseEnvCache = true;
bool Vand_Tovik_Tovikball::s_bReportedTooFewBones = false;

void Vand_Tovik_Tovikball::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	constexpr Console::REMOVE R = Console::REMOVE_AT_RESET;
	// The statics outlive the console entries, which go at a reset, so they are put back by hand;
	// otherwise a value changed in one level would still hold in the next.
	s_bRenderSprings = false;
	s_bRenderRadials = false;
	s_bRenderSkin = true;
	s_bUseEnvCache = true;
	// Not a console variable, but cleared with them so that a bad model can be logged once more.
	s_bReportedTooFewBones = false;
	Console::AddVar(u"TovikBall.RenderSprings", &s_bRenderSprings, R, 0);
	Console::AddVar(u"TovikBall.RenderRadials", &s_bRenderRadials, R, 0);
	Console::AddVar(u"TovikBall.RenderSkin", &s_bRenderSkin, R, 0);
	Console::AddVar(u"TovikBall.UseEnvCache", &s_bUseEnvCache, R, 0);
}

// Checks the skin before anything is allocated for the particles. On a refusal the position arrays
// stay null, which is what IsValid tests, while the animation is kept and still freed by the
// destructor.
Vand_Tovik_Tovikball::Vand_Tovik_Tovikball(u32 uModelHash)
{
	m_pxTovikballAnimation = new Kelvo_Animation(uModelHash);
	m_bFirstFrame = true;
	m_xEnvironmentCache.Reset();
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxTovikballAnimation->GetSkin();
	if (!pxSkin || pxSkin->NumberOfBones < s32(N) || !pxSkin->BoneRestPose || !pxSkin->ParentBone)
	{
		// A skin of fewer bones than particles would be read past its end: no particles, no drawing.
		if (!s_bReportedTooFewBones)
			Kelvo_LoadRefusal::Log("Tovik's ball model %08X has %d bones, fewer than the soft ball's 43; the ball is not drawn\n",
								   uModelHash, pxSkin ? pxSkin->NumberOfBones : 0);
		s_bReportedTooFewBones = true;
		return;
	}
	Kelvo_Vector_3 axRest[N];
	for (u32 i = 0; i < N; ++i)
		axRest[i] = pxSkin->BoneRestPose[i].Position;
	// m_transform is still the identity at the origin here, so the world positions start equal to
	// the rest positions until the first Render moves them to the character.
	Create(kfNominalRadius, axRest);
	// The particles pose the model's bones, so its pose store holds exactly them; its box takes in the
	// rolling ball's collision box.
	Kelvo_Hierarchy_Tween& rxStore = *m_pxTovikballAnimation->GetTweenStore();
	rxStore.SetNumberOfBones(N);
	if (const Kelvo_Collision_Object* pxBallBox = Kelvo_Dynamic_Extents::GetCollisionObject(kiBallExtentsType, 0, kuNoGuid))
	{
		const Kelvo_Bounding_Box& b = pxBallBox->m_xBoundingBox;
		Kelvo_Bounding_Box& rxBox = rxStore.m_xBoundingBox;
		// Minima are added to minima and maxima to maxima, so the box grows on both sides: -0.5 to
		// 0.5 with a ball box of -0.8 to 0.8 gives -1.3 to 1.3.
		rxBox = Kelvo_Bounding_Box(rxBox.MinX + b.MinX, rxBox.MaxX + b.MaxX, rxBox.MinY + b.MinY, rxBox.MaxY + b.MaxY,
								   rxBox.MinZ + b.MinZ, rxBox.MaxZ + b.MaxZ);
	}
	if (const AttachmentSet* pxSet = SetOf(uModelHash))
		for (u32 i = 0; i < kuNumAttachments; ++i)
		{
			m_pxAttachmentAnimation[i] = new Kelvo_Animation(pxSet->m_auModels[i]);
			// The id stays set even if the link below fails, so test the animation pointer, not
			// the id, to learn whether an attachment exists.
			m_auAttachmentIDs[i] = pxSet->m_uFirstID + i;
			// Linked, it goes with the ball's model; a model without the marker keeps no attachment.
			if (!m_pxTovikballAnimation->LinkAnimation(m_pxAttachmentAnimation[i], kauAttachmentMarkers[i], true,
													   int(m_auAttachmentIDs[i])))
			{
				delete m_pxAttachmentAnimation[i];
				// Cleared so that the freed animation can't be reached through the array.
				m_pxAttachmentAnimation[i] = nullptr;
			}
		}
	m_xEnvironmentCache.Reset();
	m_xEnvironmentCache.SetFlagsOfPolysToIgnore(kusIgnoredPolyFlags);
	// TestAgainstEnvCache walks the face list and nothing else in the cache.
	m_xEnvironmentCache.m_bFacesOnly = true;
}

// The linked attachments are not deleted here, since they go with the ball's model. A ball that
// was refused passes through as well, because deleting null arrays does nothing.
Vand_Tovik_Tovikball::~Vand_Tovik_Tovikball()
{
	FreeArrays();
	delete m_pxTovikballAnimation;
	m_xEnvironmentCache.Flush();
}

// Takes the addresses of the members so that it can null them as well as free them. Afterwards
// IsValid is false and a second call does no harm.
void Vand_Tovik_Tovikball::FreeArrays()
{
	for (Kelvo_Vector_3** ppx : {&m_xControl.m_pxPositions, &m_xControl.m_pxTransformedPositions, &m_xBones.m_pxLastPositions,
								 &m_xBones.m_pxPositions, &m_xBones.m_pxLastWSPositions, &m_xBones.m_pxWSPositions,
								 &m_xBones.m_pxForces, &m_xBones.m_pxPreviousWSPositions, &m_pxFaceNormals})
	{
		delete[] *ppx;
		*ppx = nullptr;
	}
	delete[] m_pxSpringLengths;
	m_pxSpringLengths = nullptr;
}

// Expects 43 rest positions and arrays not yet allocated: it overwrites the pointers without
// freeing them, so call FreeArrays before any second use.
void Vand_Tovik_Tovikball::Create(f32 fRadius, const Kelvo_Vector_3* pxRestPositions)
{
	m_fRadius = fRadius;
	m_uFirstCollisionBone = 0;
	for (Kelvo_Vector_3** ppx : {&m_xControl.m_pxPositions, &m_xControl.m_pxTransformedPositions, &m_xBones.m_pxLastPositions,
								 &m_xBones.m_pxPositions, &m_xBones.m_pxLastWSPositions, &m_xBones.m_pxWSPositions,
								 &m_xBones.m_pxForces, &m_xBones.m_pxPreviousWSPositions})
		*ppx = new Kelvo_Vector_3[N];
	m_pxSpringLengths = new f32[kuNumSprings];
	m_pxFaceNormals = new Kelvo_Vector_3[kuNumFaces];
	for (u32 i = 0; i < kuNumFaces; ++i)
		m_pxFaceNormals[i] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	const Kelvo_Matrix_3x3 xFrame = [&] {
		Kelvo_Matrix_3x3 x;
		m_transform.m_localFrameOrientation.ToMatrix(x);
		return x;
	}();
	for (u32 i = 0; i < N; ++i)
	{
		m_xControl.m_pxPositions[i] = pxRestPositions[i];
		m_xBones.m_pxPositions[i] = pxRestPositions[i];
		m_xBones.m_pxLastPositions[i] = pxRestPositions[i];
		// Vectors are rows here: the ball's frame goes to the world as v * rotation + position,
		// and ApplyTranspose of the offset from the centre undoes it. That inverse holds for pure
		// rotations, so the orientation must carry no scale.
		m_xControl.m_pxTransformedPositions[i] = pxRestPositions[i] * xFrame + m_transform.m_localFramePosition;
		m_xBones.m_pxWSPositions[i] = m_xBones.m_pxLastWSPositions[i] = m_xBones.m_pxPreviousWSPositions[i] =
			m_xControl.m_pxTransformedPositions[i];
		m_xBones.m_pxForces[i] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	}
	// The length at rest is the one at which a spring gives no force.
	for (u32 s = 0; s < kuNumSprings; ++s)
		m_pxSpringLengths[s] = (pxRestPositions[g_aaucEdges[s][1]] - pxRestPositions[g_aaucEdges[s][0]]).Magnitude();
}

// Uses the origin stored with the hit instead of m_xPosition, which moves on even in frames
// without a step, when no ray is cast. The distance belongs to that older origin.
Kelvo_Vector_3 Vand_Tovik_Tovikball::GetFloorPosition() const
{
	return m_xDownwardLOSOrigin + Kelvo_Vector_3(0.0f, m_xDownwardLOS.m_fDistanceToIntersection, 0.0f);
}

// Keeps the particles in two frames: the world positions are stepped and collided, and the ball's
// own frame is derived from them for the skin. The centre and orientation members are set before
// StepParticles, whose helpers read m_xPosition rather than their argument.
void Vand_Tovik_Tovikball::Render(Kelvo_Vector_3 xPosition, Kelvo_Matrix_3x3 xOrientation, u32 uGuid, f32 fSquash)
{
	if (!IsValid())
		return;
	m_uGuidToRender = uGuid;
	m_transform.m_localFramePosition = xPosition;
	// Seeds the world positions at the character. Without this the particles would begin around
	// the world's origin and be seen streaming towards the ball over the first frames.
	if (m_bFirstFrame)
	{
		m_bFirstFrame = false;
		m_xPosition = xPosition;
		m_xOrientation = xOrientation;
		for (u32 i = 0; i < N; ++i)
			m_xBones.m_pxWSPositions[i] = m_xBones.m_pxLastWSPositions[i] = m_xBones.m_pxPositions[i] * xOrientation + xPosition;
	}
	m_xLastPosition = m_xPosition;
	m_xLastOrientation = m_xOrientation;
	// A snapshot is needed because Velocity and IntegrateVerlet both overwrite the last positions.
	// StepParticles restores them from it at the end.
	for (u32 i = 0; i < N; ++i)
		m_xBones.m_pxPreviousWSPositions[i] = m_xBones.m_pxWSPositions[i];
	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	const f32 fTime = Kelvo_Timers::s_fGameTime;
	// With no time passing the particles keep their places in the ball's frame, so the skin still
	// moves and turns with the character but its shape is frozen.
	if (fTime != 0.0f)
		StepParticles(xOrientation, xPosition, fTime, fSquash);
	// StepParticles built the normals before moving anything, so they are built again from the
	// final positions.
	ConstructFaceNormals();
	DrawDebugLines(xPosition);
	PoseSkin();
	if (!s_bRenderSkin)
		return;
	// The posed bones are the model's own positions, which the renderer composes with their parent
	// once more: the origin is moved back by the root's bind position twice to put the ball on p.
	Kelvo_Vector_3 xOrigin = xPosition - m_pxTovikballAnimation->GetSkin()->BoneRestPose[0].Position * 2.0f;
	// Y points down, so subtracting lifts the skin.
	xOrigin.y -= kfDrawLift;
	m_pxTovikballAnimation->Render(xOrigin, xOrientation, 0);
}

// Particle 0 has no part in the drawn shape, as the root takes its bind pose. The surface
// particles are treated as offsets from their parents, so the second loop needs the local pose of
// the whole skeleton written first.
void Vand_Tovik_Tovikball::PoseSkin()
{
	const Kelvo_Hierarchy_Skin& rxSkin = *m_pxTovikballAnimation->GetSkin();
	Kelvo_Hierarchy_Tween& rxStore = *m_pxTovikballAnimation->GetTweenStore();
	Kelvo_Hierarchy_Bone_RestFrame* pxBones = rxStore.m_pxPosition;
	// The root at its bind pose, the others at their particles with their bind rotations...
	pxBones[0] = rxSkin.BoneRestPose[0];
	rxStore.SetBonePositionValid(0);
	for (u32 j = 1; j < N; ++j)
	{
		pxBones[j].Position = m_xBones.m_pxPositions[j];
		pxBones[j].Quat = rxSkin.BoneRestPose[j].Quat;
	}
	// ...then each carried by its parent, parents first (a parent's index is below its children's).
	for (u32 j = 1; j < N; ++j)
	{
		// Already carried, as the parent has the lower index; a skin listing a child first would
		// pick up a pose that is still local.
		const Kelvo_Hierarchy_Bone_RestFrame& rxParent = pxBones[rxSkin.ParentBone[j]];
		Kelvo_Vector_3 xCarried;
		rxParent.Quat.RotateVector(pxBones[j].Position, xCarried);
		pxBones[j].Position = xCarried + rxParent.Position;
		pxBones[j].Quat = rxParent.Quat * pxBones[j].Quat;
		rxStore.SetBonePositionValid(j);
	}
	m_pxTovikballAnimation->ForceLastBonesUpdateFrameStamp(Kelvo_Timers::s_uFrameNumber);
}

// The order matters: ApplyTransform makes the targets that Velocity copies, the downward ray must
// be cast before ApplyForces reads it, and collision comes last so that no force can push a
// particle back into a wall.
void Vand_Tovik_Tovikball::StepParticles(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition, f32 fTime,
										 f32 fSquash)
{
	SetFrameTime(fTime);
	ClearForces();
	m_transform.m_localFrameOrientation = Kelvo_Quat(xRotation);
	ApplyTransform(xRotation, xPosition);
	SetDownwardLOS();
	ConstructFaceNormals();
	Velocity(xRotation, xPosition);
	ApplyForces(fTime, fSquash);
	IntegrateVerlet(xRotation);
	Constrain(fTime, fSquash);
	for (u32 i = 0; i < N; ++i)
	{
		// Collide changes the world positions alone, so the ball-frame copies that PoseSkin reads
		// are worked out again here.
		m_xBones.m_pxPositions[i] = xRotation.ApplyTranspose(m_xBones.m_pxWSPositions[i] - m_xPosition);
		m_xBones.m_pxLastWSPositions[i] = m_xBones.m_pxPreviousWSPositions[i];
		m_xBones.m_pxLastPositions[i] = xRotation.ApplyTranspose(m_xBones.m_pxPreviousWSPositions[i] - m_xPosition);
	}
}

// ApplyForces adds to what is there, so without this the displacements would pile up from step to
// step.
void Vand_Tovik_Tovikball::ClearForces()
{
	for (u32 i = 0; i < N; ++i)
		m_xBones.m_pxForces[i] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
}

void Vand_Tovik_Tovikball::ApplyTransform(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition)
{
	for (u32 i = 0; i < N; ++i)
		m_xControl.m_pxTransformedPositions[i] = m_xControl.m_pxPositions[i] * xRotation + xPosition;
}

// Positive Y is down. The ray is 1.3 long from the centre, so with the nominal radius of 0.8 it
// finds ground up to 0.5 below the ball's underside.
void Vand_Tovik_Tovikball::SetDownwardLOS()
{
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(m_xPosition, Kelvo_Vector_3(0.0f, 1.0f, 0.0f), m_uGuidToRender, kfDownwardRayLength);
	m_xDownwardLOS = *Kelvo_LOS::TestAgainstEverything(&xInput);
	m_xDownwardLOSOrigin = m_xPosition;
}

// The cross product of two unit edges is not itself a unit vector: its length is the sine of the
// angle between them, about 0.87 for an equilateral triangle. Normalise it before using it as a
// direction.
void Vand_Tovik_Tovikball::ConstructFaceNormals()
{
	const Kelvo_Vector_3* X = m_xBones.m_pxWSPositions;
	for (u32 f = 0; f < kuNumFaces; ++f)
	{
		const u8* puc = g_aaucFaces[f];
		m_pxFaceNormals[f] = Unit(X[puc[1]] - X[puc[0]]) ^ Unit(X[puc[2]] - X[puc[1]]);
	}
}

// Sets up the pair that IntegrateVerlet blends: the last positions get where the particles really
// were, and the current ones get the carried rest shape they are drawn towards.
void Vand_Tovik_Tovikball::Velocity(const Kelvo_Matrix_3x3& xRotation, const Kelvo_Vector_3& xPosition)
{
	(void)xPosition;
	for (u32 i = 0; i < N; ++i)
	{
		m_xBones.m_pxLastWSPositions[i] = m_xBones.m_pxWSPositions[i];
		m_xBones.m_pxLastPositions[i] = m_xBones.m_pxPositions[i];
		m_xBones.m_pxWSPositions[i] = m_xControl.m_pxTransformedPositions[i];
		m_xBones.m_pxPositions[i] = xRotation.ApplyTranspose(m_xBones.m_pxWSPositions[i] - m_xPosition);
	}
}

// Forces here are displacements added straight to the positions, with no mass or velocity. They
// are measured on the carried rest shape that Velocity has just put in the current positions.
void Vand_Tovik_Tovikball::ApplyForces(f32 fTime, f32 fSquash)
{
	const Kelvo_Vector_3* W = m_xBones.m_pxWSPositions;
	Kelvo_Vector_3* F = m_xBones.m_pxForces;
	for (u32 s = 0; s < kuNumSprings; ++s)
	{
		const u8 a = g_aaucEdges[s][0], b = g_aaucEdges[s][1];
		const Kelvo_Vector_3 d = W[b] - W[a];
		const f32 l = d.Magnitude();
		// Skips an edge of no length, which would divide by zero below; written this way round,
		// the test also catches a NaN.
		if (!(l > 0.0f))
			continue;
		// Dividing by the length makes d a unit direction. An edge 0.1 too long in a step of 1/30
		// s gives 0.9 * 0.1 / 900 = 0.0001, pulling both ends together equally.
		const Kelvo_Vector_3 f = d * (kfSpringStiffness * (l - m_pxSpringLengths[s]) * fTime * fTime / l);
		F[a] += f;
		F[b] -= f;
	}
	// With nothing under the ball there is neither bulge nor squash, even if a squash is passed
	// in.
	if (!m_xDownwardLOS.m_bHitEnvironment && m_xDownwardLOS.m_uHitEntity == 0)
		return;
	m_xNormalOfGround = Unit(m_xDownwardLOS.m_xNormal);
	const Kelvo_Vector_3 O = m_xDownwardLOSOrigin;
	for (u32 i = 0; i < N; ++i)
	{
		const Kelvo_Vector_3 r = W[i] - O;
		const f32 k = m_xNormalOfGround * r;
		const Kelvo_Vector_3 xFlat(r.x, 0.0f, r.z);
		if (k <= kfBulgeTop)
		{
			// On flat ground, a particle 0.8 below the centre has k = -0.8 and t = 0.133 and is
			// pushed out by 0.196; level with the centre it gets 0.111, and at k = 0.5 t is 1 and
			// the push is 0.
			const f32 t = (1.0f + k) / 1.5f;
			F[i] += Unit(xFlat) * (kfBulge * (1.0f - t * t));
		}
		// At full squash a particle at 0.6 out and 0.4 down gets 0.3 outwards and 0.2 upwards, so
		// the ball widens while its height shrinks from both sides.
		F[i] += xFlat * (kfSquashSpread * fSquash);
		F[i].y -= kfSquashSpread * fSquash * r.y;
	}
}

// Moves each particle 0.75 of the way to its target and adds the force. From 0 towards 1 with no
// force it reaches 0.75, then 0.9375. A steady force F settles it at F / 0.75 beyond the target,
// so a push of 0.15 ends as 0.2 if nothing is in the way.
void Vand_Tovik_Tovikball::IntegrateVerlet(const Kelvo_Matrix_3x3& xRotation)
{
	for (u32 i = 0; i < N; ++i)
	{
		const Kelvo_Vector_3 W = m_xBones.m_pxWSPositions[i], L = m_xBones.m_pxLastWSPositions[i];
		const Kelvo_Vector_3 xNew = L + (W - L) * kfRelaxation + m_xBones.m_pxForces[i];
		m_xBones.m_pxLastWSPositions[i] = W;
		m_xBones.m_pxLastPositions[i] = m_xBones.m_pxPositions[i];
		m_xBones.m_pxWSPositions[i] = xNew;
		m_xBones.m_pxPositions[i] = xRotation.ApplyTranspose(xNew - m_xPosition);
	}
}

void Vand_Tovik_Tovikball::Constrain(f32, f32 fSquash)
{
	Collide(m_xPosition, m_xBones.m_pxWSPositions, fSquash);
	Collide(m_xPosition, m_xBones.m_pxWSPositions, fSquash);
}

// Treats each particle as the end of a ray from the centre and shortens the ray to the first
// surface it meets. A particle therefore slides in along its own line and can't end up behind a
// wall that stands between it and the centre.
void Vand_Tovik_Tovikball::Collide(const Kelvo_Vector_3& xCentre, Kelvo_Vector_3* pxPositions, f32 fSquash)
{
	if (s_bUseEnvCache)
	{
		const Kelvo_Vector_3 xHalf(kfCacheHalfSize, kfCacheHalfSize, kfCacheHalfSize);
		const Kelvo_Vector_3 xMin = xCentre - xHalf, xMax = xCentre + xHalf;
		m_xEnvironmentCache.Update(Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z), kfCacheMargin);
	}
	// Y is down, so at full squash the rays start 0.1 below the centre.
	const Kelvo_Vector_3 O = xCentre + Kelvo_Vector_3(0.0f, kfSquashSink * fSquash, 0.0f);
	for (u32 i = m_uFirstCollisionBone; i < N; ++i)
	{
		const Kelvo_Vector_3 d = pxPositions[i] - O;
		f32 l = d.Magnitude();
		if (!(l > 0.0f))
			continue;
		const Kelvo_Vector_3 u = d * (1.0f / l);
		if (s_bUseEnvCache)
			l = TestAgainstEnvCache(O, u, l);
		else
		{
			Kelvo_LOS_InputData xInput;
			xInput.Initialise(O, u, m_uGuidToRender, l, false, kusIgnoredPolyFlags);
			const Kelvo_LOS_OutputData* pxHit = Kelvo_LOS::TestAgainstEnvironment(&xInput);
			// A negative distance would put the particle on the far side of the origin, so it
			// stops at 0.
			if (pxHit->m_bHitEnvironment)
				l = std::fmax(pxHit->m_fDistanceToIntersection, 0.0f);
		}
		pxPositions[i] = O + u * l;
	}
}

// Tests the faces one by one. The direction must be a unit vector, as the distance is compared
// with a length in the world. With no faces cached the maximum comes back unchanged.
f32 Vand_Tovik_Tovikball::TestAgainstEnvCache(const Kelvo_Vector_3& xOrigin, const Kelvo_Vector_3& xDirection,
											  f32 fMaximum) const
{
	f32 fNearest = fMaximum;
	for (const Kelvo_Physics_EnvironmentCache_Face* pxFace = m_xEnvironmentCache.GetFaceList(); pxFace; pxFace = pxFace->m_pxNext)
	{
		bool bFront = false;
		const f32 fDistance = Kelvo_Maths::RayIntersectsTri(xOrigin, xDirection, pxFace->m_xTri.m_xV[0].ToVector3(),
															 pxFace->m_xTri.m_xV[1].ToVector3(),
															 pxFace->m_xTri.m_xV[2].ToVector3(), bFront);
		// Starting from the maximum, each accepted hit lowers the limit for the rest: with 0.8
		// allowed, front hits at 0.9, 0.6 and 0.7 leave 0.6.
		if (bFront && fDistance > 0.0f && fDistance <= fNearest)
			fNearest = fDistance;
	}
	return fNearest;
}

void Vand_Tovik_Tovikball::DrawDebugLines(const Kelvo_Vector_3& xPosition) const
{
	if ((!s_bRenderSprings && !s_bRenderRadials) || !Kelvo_DebugLineRender::s_pxOneShotLineSet)
		return;
	Kelvo_Vector_3 axAt[N];
	// Built from the ball's frame, not from the stored world positions, which stay behind when the
	// character moves in a frame without a step.
	for (u32 i = 0; i < N; ++i)
		axAt[i] = m_xBones.m_pxPositions[i] * m_xOrientation + m_xPosition;
	Kelvo_DebugLineRender_OneShotLineSet& rxLines = *Kelvo_DebugLineRender::s_pxOneShotLineSet;
	if (s_bRenderSprings)
		for (u32 s = 0; s < kuNumSprings; ++s)
			rxLines.AddLine(axAt[g_aaucEdges[s][0]], axAt[g_aaucEdges[s][1]], kuSpringColour);
	if (s_bRenderRadials)
		for (u32 i = 0; i < N; ++i)
			rxLines.AddLine(xPosition, axAt[i], kuRadialColour);
}

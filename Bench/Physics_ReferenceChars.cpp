// The character scene of ../shared/anchors' bullet_chars on our actors, measured like for like: the
// reference floor and ramp (Bench_ReferenceScene.h) with its four walls (3 m high, 0.5 m thick, 10 to
// 14 m long, turned about the upward axis), and 32 characters starting on a ring of 18 m radius, their
// centres 1.5 m up, each heading roughly at the middle and turning slowly (the reference's generator,
// splitmix64 seeded with 777, drawn in its order), walking at 4 m/s for 1,000 fixed steps of 0.02 s. A
// character that strays more than 22 m from the middle along x or z turns back to it. The reference's
// capsule (radius 0.3, 1.0 m between its caps' centres) becomes our actor's box of the same width and
// height, 0.6 x 1.6 x 0.6.
//
// Printed beside the time per character and step (the reference's median_us_per_char_step, where only
// the world's step is timed) are the reference's counters and more:
// - avg_speed_mps: the horizontal distance covered, all characters, per character and second;
// - on_ground_at_end: characters whose last step touched the floor (our actor's floor contact). Our
//   controller finds the floor only when a step's sweep meets it: walking down a slope, a step's fall
//   under gravity may stop short of the floor falling away beneath, so the contact comes every other step
//   there, where the reference's controller steps down onto the ground each step. Hence also the
//   characters that touched the floor in one of the last two steps;
// - floor_penetrations: character-steps, after the first second, in which an actor's underside lies
//   more than 1 mm below the floor's triangles under its centre (a box resting on the floor touches it
//   at its centre or stands higher on its edges, never lower), with the characters concerned and the
//   deepest. Measured against the smooth surface through the triangles' corners instead, boxes resting
//   on the triangles would seem to sink up to 7 mm mid-cell.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench/Bench_ReferenceScene.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const int kiCharacters = 32;
const u32 kuSteps = 1000;
const u32 kuSettleSteps = 50; // the drop from the start height is not counted as sinking
const double kdSpeed = 4.0;
const f32 kfHalfWidth = 0.3f, kfHalfHeight = 0.8f;
const f32 kfSunkBy = 0.001f;

void LoadWorld()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Bench_ReferenceScene::Build(xWorld);
	Bench_ReferenceScene::AddWall(xWorld, {6.0f, 1.5f, 0.25f}, 4.0f, 1.5f, 8.0f, 0.0f);
	Bench_ReferenceScene::AddWall(xWorld, {5.0f, 1.5f, 0.25f}, 10.0f, 1.5f, -4.0f, 90.0f);
	Bench_ReferenceScene::AddWall(xWorld, {7.0f, 1.5f, 0.25f}, -6.0f, 1.5f, -10.0f, 30.0f);
	Bench_ReferenceScene::AddWall(xWorld, {5.0f, 1.5f, 0.25f}, -14.0f, 1.5f, 6.0f, -60.0f);
	xWorld.LoadIntoStaticWorld();
}

struct Character
{
	Kelvo_Physics_Object* m_pxObject;
	double m_dHeading; // radians in the reference's x-z plane
	double m_dTurnRate; // radians per second
};

std::vector<Character> MakeCharacters(const Kelvo_Collision_Box& xShape)
{
	std::vector<Character> axCharacters;
	Bench_SplitMix64 xRandom{777};
	for (int i = 0; i < kiCharacters; ++i)
	{
		const double a = 2.0 * M_PI * i / kiCharacters;
		Character xCharacter;
		xCharacter.m_dHeading = a + M_PI + xRandom.Range(-0.6, 0.6);
		xCharacter.m_dTurnRate = xRandom.Range(-0.25, 0.25);
		xCharacter.m_pxObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		xCharacter.m_pxObject->SetCollisionObject(&xShape);
		xCharacter.m_pxObject->TeleportTo(Kelvo_Vector_3(f32(18.0 * std::cos(a)), -1.5f, f32(18.0 * std::sin(a))));
		axCharacters.push_back(xCharacter);
	}
	return axCharacters;
}

// The reference's steering, outside the timer: back towards the middle when far out, else turning.
void Steer(std::vector<Character>& raxCharacters)
{
	const double dt = Kelvo_Physics_System::GetTimeSlice();
	for (Character& rx : raxCharacters)
	{
		const Kelvo_Vector_3& xAt = rx.m_pxObject->GetPosition();
		if (std::fabs(xAt.x) > 22.0f || std::fabs(xAt.z) > 22.0f)
			rx.m_dHeading = std::atan2(-double(xAt.z), -double(xAt.x));
		else
			rx.m_dHeading += rx.m_dTurnRate * dt;
		rx.m_pxObject->SetLinVelocity(
			Kelvo_Vector_3(f32(kdSpeed * std::cos(rx.m_dHeading)), 0.0f, f32(kdSpeed * std::sin(rx.m_dHeading))));
	}
}

struct Counts
{
	double m_dMicroseconds = 0.0;
	double m_dWalked = 0.0;
	int m_iOnGround = 0;
	int m_iOnGroundLastTwo = 0;
	int m_iSunkSamples = 0;
	int m_iSunkCharacters = 0;
	f32 m_fDeepest = 0.0f;
};

Counts RunScene()
{
	Kelvo_Physics_System::Reset();
	LoadWorld();
	const Kelvo_Collision_Box xShape(-kfHalfWidth, kfHalfWidth, -kfHalfHeight, kfHalfHeight, -kfHalfWidth, kfHalfWidth);
	std::vector<Character> axCharacters = MakeCharacters(xShape);
	std::vector<Kelvo_Vector_3> axLast;
	for (const Character& rx : axCharacters)
		axLast.push_back(rx.m_pxObject->GetPosition());
	std::vector<bool> abSunk(axCharacters.size(), false), abOnFloorBefore(axCharacters.size(), false);
	Counts xCounts;
	Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
	for (u32 uStep = 0; uStep < kuSteps; ++uStep)
	{
		for (size_t i = 0; i < axCharacters.size(); ++i)
			abOnFloorBefore[i] = axCharacters[i].m_pxObject->IsInContactWithFloor();
		Steer(axCharacters);
		const auto xStart = std::chrono::steady_clock::now();
		Kelvo_Physics_System::Update();
		xCounts.m_dMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - xStart).count();
		for (size_t i = 0; i < axCharacters.size(); ++i)
		{
			const Kelvo_Vector_3& xAt = axCharacters[i].m_pxObject->GetPosition();
			xCounts.m_dWalked += std::hypot(double(xAt.x - axLast[i].x), double(xAt.z - axLast[i].z));
			axLast[i] = xAt;
			// Ours is +Y down: the underside is below the floor when its height is under the floor's.
			const f32 fBelow = Bench_ReferenceScene::FloorHeight(xAt.x, xAt.z) - (-(xAt.y + kfHalfHeight));
			if (uStep >= kuSettleSteps && std::fabs(xAt.x) < 25.0f && std::fabs(xAt.z) < 25.0f && fBelow > kfSunkBy)
			{
				++xCounts.m_iSunkSamples;
				abSunk[i] = true;
				xCounts.m_fDeepest = std::max(xCounts.m_fDeepest, fBelow);
			}
		}
	}
	for (size_t i = 0; i < axCharacters.size(); ++i)
	{
		const bool bOnFloor = axCharacters[i].m_pxObject->IsInContactWithFloor();
		xCounts.m_iOnGround += bOnFloor ? 1 : 0;
		xCounts.m_iOnGroundLastTwo += bOnFloor || abOnFloorBefore[i] ? 1 : 0;
		xCounts.m_iSunkCharacters += abSunk[i] ? 1 : 0;
	}
	Kelvo_Physics_System::Reset();
	return xCounts;
}

void BM_ReferenceCharacters(benchmark::State& rxState)
{
	for (auto _ : rxState)
	{
		const Counts xCounts = RunScene();
		rxState.SetIterationTime(xCounts.m_dMicroseconds * 1e-6);
		const double dPerCharacterStep = xCounts.m_dMicroseconds / (double(kuSteps) * kiCharacters);
		const double dSeconds = kuSteps * double(Kelvo_Physics_System::GetTimeSlice());
		std::printf("chars=%d steps=%u mean_us_per_char_step=%.3f avg_speed_mps=%.3f on_ground_at_end=%d "
					"(on the floor in one of the last two steps: %d) floor_penetrations=%d (characters %d, deepest %.3f m)\n",
					kiCharacters, kuSteps, dPerCharacterStep, xCounts.m_dWalked / kiCharacters / dSeconds, xCounts.m_iOnGround,
					xCounts.m_iOnGroundLastTwo, xCounts.m_iSunkSamples, xCounts.m_iSunkCharacters, double(xCounts.m_fDeepest));
		rxState.counters["us_per_char_step"] = dPerCharacterStep;
		rxState.counters["on_ground_at_end"] = xCounts.m_iOnGround;
		rxState.counters["on_ground_last_two_steps"] = xCounts.m_iOnGroundLastTwo;
		rxState.counters["floor_penetrations"] = xCounts.m_iSunkSamples;
	}
}
BENCHMARK(BM_ReferenceCharacters)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

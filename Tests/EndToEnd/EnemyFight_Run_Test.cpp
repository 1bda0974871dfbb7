// Tovik fights the demo level's enemy and kills it, in the executable with the disc's script
// "Input/fight.txt": the enemy carries its club (a model known by a club's hash, linked at its hand),
// walks up with it and strikes him with the club's blow; he punches it dead, and its two small power
// pickups fly out of it and lie glowing on the floor. Every blow that lands plays the melee hit sound,
// a 1250 Hz tone on the disc, which the run's WAV holds in the frames of the blows and nowhere else.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Host/AX/Host_AudioSink.h"
#include "Tests/Support/Test_DemoDiscSound.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
// The enemy walking up with the club in its hand; the club raised over its head in the blow; the two
// pickups arcing out of its body as it fades; both lying on the floor before Tovik.
const std::vector<Test_Shot> kaxShots_EnemyFight = {
	{400, "enemy_fight_club_in_hand"},
	{446, "enemy_fight_club_swing"},
	{596, "enemy_fight_power_arcing"},
	{700, "enemy_fight_power_lying"},
};
constexpr u32 kuFrames_EnemyFight = 710;
constexpr f32 kfHitTone = 1250.0f;

// The glowing spots over the floor [x0, x1) x [y0, y1): groups of at least 20 touching white pixels
// (every channel above 245; the characters' pale bodies stay below), as each pickup's glow shows.
u32 GlowingSpots(const Test_Picture& rxShot, u32 x0, u32 x1, u32 y0, u32 y1)
{
	const u32 uWidth = x1 - x0, uHeight = y1 - y0;
	std::vector<u8> aucWhite(size_t(uWidth) * uHeight, 0);
	for (u32 y = y0; y < y1; ++y)
		for (u32 x = x0; x < x1; ++x)
		{
			const u8* puc = rxShot.Pixel(x, y);
			aucWhite[size_t(y - y0) * uWidth + (x - x0)] = puc[0] > 245 && puc[1] > 245 && puc[2] > 245;
		}
	u32 uSpots = 0;
	std::vector<size_t> auStack;
	for (size_t uStart = 0; uStart < aucWhite.size(); ++uStart)
	{
		if (aucWhite[uStart] != 1)
			continue;
		u32 uSize = 0;
		aucWhite[uStart] = 2;
		auStack.assign(1, uStart);
		while (!auStack.empty())
		{
			const size_t u = auStack.back();
			auStack.pop_back();
			++uSize;
			const u32 x = u32(u % uWidth), y = u32(u / uWidth);
			for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
			{
				const s64 nx = s64(x) + dx, ny = s64(y) + dy;
				if (nx < 0 || ny < 0 || nx >= s64(uWidth) || ny >= s64(uHeight))
					continue;
				const size_t v = size_t(ny) * uWidth + size_t(nx);
				if (aucWhite[v] == 1)
				{
					aucWhite[v] = 2;
					auStack.push_back(v);
				}
			}
		}
		uSpots += uSize >= 20;
	}
	return uSpots;
}

// The hit tone's amplitude over frames [uFirst, uEnd) of the run's sound.
f32 HitToneIn(const std::vector<f32>& afLeft, u32 uFirst, u32 uEnd)
{
	const size_t uPerFrame = HOST_AUDIO_RATE / 60;
	return Test_ToneAmplitude(afLeft, kfHitTone, uFirst * uPerFrame, (uEnd - uFirst) * uPerFrame);
}
} // namespace

TEST(EnemyFight_Run, TheClubbedEnemyIsPunchedDeadAndDropsTwoPowerPickupsWithTheHitToneOnEveryBlow)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/fight.txt";
	Test_ProgramResult x;
	const std::vector<Test_Picture> axShots =
		Test_RunLevelWithScript(xDir, "Demo", xScript, kuFrames_EnemyFight, kaxShots_EnemyFight, x,
								{"--exec", "HUD.Global.DisableInterruptScreens 1", "--audio-out", xDir + "/run.wav"});
	ASSERT_EQ(axShots.size(), kaxShots_EnemyFight.size());
	// Both pickups lie glowing on the floor around Tovik (the fountain's sparks at the left edge left out).
	EXPECT_EQ(GlowingSpots(axShots[3], 120, 630, 280, 470), 2u) << "the two pickups lying";

	const std::vector<f32> afLeft = Test_WavLeft(Test_ReadFile(xDir + "/run.wav"));
	ASSERT_GE(afLeft.size(), size_t(kuFrames_EnemyFight - 10) * (HOST_AUDIO_RATE / 60));
	// Before any blow (the enemy walking up and standing ready) and after the last: no tone.
	EXPECT_LT(HitToneIn(afLeft, 330, 430), 0.01f);
	EXPECT_LT(HitToneIn(afLeft, 600, 700), 0.01f);
	// The club's blow on Tovik, then his punch and its combo's two steps on the enemy: each a quarter
	// second of the tone from the frame the blow lands.
	for (const u32 uHit : {451u, 523u, 543u, 563u})
		EXPECT_GT(HitToneIn(afLeft, uHit, uHit + 12), 0.1f) << "the blow at frame " << uHit;
	// Between the club's blow and Tovik's first punch nothing lands.
	EXPECT_LT(HitToneIn(afLeft, 470, 520), 0.01f);
}

"""Every request for the asset origin reaches the host, whoever makes it: a frame of another
origin and a shared or service worker too, which a filter without request source kinds leaves to
the network. Only the launcher window's own page reads the launcher's files; every frame of
another window and every worker gets the host's refusal."""
import unittest

from launcher_runs import GAME_OPTIONS, GAME_PAGE, ORIGIN, StandInTestCase

SOURCE_KINDS = ["DOCUMENT", "SHARED_WORKER", "SERVICE_WORKER"]


class AssetRequests(StandInTestCase):
    def assert_refused_by_host(self, answer, name):
        self.assertTrue(answer["filtered"], f"{name}: the request went to the network")
        self.assertEqual((answer["status"], answer["network"]), (403, False), f"{name}: {answer}")

    def test_every_view_filters_every_source_before_its_first_page(self):
        run = self.launch()
        main = run.page("main")["view"]
        run.call(main, "window_create", {"options": GAME_OPTIONS})
        game = run.page("game")["view"]
        for view in (main, game):
            first = run.runtime.events("navigate", view=view)[0]["seq"]
            filters = [e for e in run.runtime.events("filter", view=view) if e["seq"] < first]
            self.assertIn({"uri": ORIGIN + "/*", "context": "ALL", "source_kinds": SOURCE_KINDS},
                          [{k: e[k] for k in ("uri", "context", "source_kinds")}
                           for e in filters], view)

    def test_frames_and_workers_get_the_hosts_refusal_and_the_launcher_page_its_files(self):
        run = self.launch()
        main = run.page("main")["view"]

        # Before Play: a worker of the launcher's profile asks through the launcher's view.
        for source in ("shared_worker", "service_worker"):
            answer = run.runtime.command("request", view=main, uri=ORIGIN + "/news.json",
                                         source=source)
            self.assert_refused_by_host(answer, f"a {source} with only the launcher open")
            self.assertEqual(answer["views"], [main])

        run.call(main, "window_create", {"options": GAME_OPTIONS})
        game = run.page("game")["view"]
        documents = {
            "the game page": {},
            "a frame of the game's origin": {"frame_origin": GAME_PAGE},
            "a frame of another origin": {"frame_origin": "https://ads.example"},
            "a frame of the asset origin": {"frame_origin": ORIGIN},
        }
        for name, fields in documents.items():
            for uri in (ORIGIN + "/news.json", "HTTP://VELLMOOR.LOCALHOST/index.html#top"):
                with self.subTest(name, uri=uri):
                    answer = run.runtime.command("request", view=game, uri=uri, **fields)
                    self.assert_refused_by_host(answer, name)

        # A worker is raised on every view with a filter for it, the launcher's among them: no
        # view's answer lets it read the files.
        for source in ("shared_worker", "service_worker"):
            with self.subTest(source):
                after = run.runtime.events()[-1]["seq"]
                answer = run.runtime.command("request", view=game, uri=ORIGIN + "/index.html",
                                             source=source)
                self.assert_refused_by_host(answer, source)
                self.assertEqual(sorted(answer["views"]), sorted([main, game]))
                responses = [e for e in run.runtime.events("response")
                             if e["seq"] > after and e["source"] == source.upper()]
                self.assertEqual(sorted((r["view"], r["status"]) for r in responses),
                                 sorted([(main, 403), (game, 403)]))

        # The launcher's own page still reads its files, as before.
        answer = run.runtime.command("request", view=main, uri=ORIGIN + "/news.json")
        self.assertEqual((answer["status"], answer["network"]), (200, False), answer)
        self.assertFalse([r for r in run.runtime.events("response") if r["network"]])


if __name__ == "__main__":
    unittest.main()

// The least script-message round trip WebKitGTK offers: the page posts a text to a message
// handler, the host evaluates a call in the page that hands the same text back, and the page
// awaits that before it posts the next one. WebKit gives pages a clock of 1 ms resolution, so
// the page times ROUNDS round trips in groups of ten and posts each group's time per round
// trip to a second handler; the host prints them, one a line in milliseconds, and quits.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset='utf-8'><title>Bare echo</title></head><body>"
    "<script>\n"
    "let pending = null;\n"
    "window.__echoAnswer = (text) => { const settle = pending; pending = null; settle(text); };\n"
    "const message = JSON.stringify({command: 'app_version', args: {},\n"
    "  key: 'abcdefghijklmnopqrst', resolve: 1234567890, reject: 987654321});\n"
    "const echo = () => new Promise((settle) => {\n"
    "  pending = settle;\n"
    "  window.webkit.messageHandlers.echo.postMessage(message);\n"
    "});\n"
    "(async () => {\n"
    "  const perCall = [];\n"
    "  for (let group = 0; group < ROUNDS / 10; group++) {\n"
    "    const start = performance.now();\n"
    "    for (let i = 0; i < 10; i++) await echo();\n"
    "    perCall.push((performance.now() - start) / 10);\n"
    "  }\n"
    "  window.webkit.messageHandlers.done.postMessage(perCall.join('\\n'));\n"
    "})();\n"
    "</script></body></html>";

static void on_echo(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                    gpointer view) {
  (void)content;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  char* text = jsc_value_to_json(value, 0);  // a JSON string literal of the posted text
  char* script = g_strdup_printf("window.__echoAnswer(%s)", text);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, NULL, NULL, NULL, NULL,
                                      NULL);
  g_free(script);
  g_free(text);
}

static void on_done(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                    gpointer data) {
  (void)content;
  (void)data;
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  printf("%s\n", text);
  fflush(stdout);
  g_free(text);
  gtk_main_quit();
}

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 1000;
  gtk_init(&argc, &argv);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  g_signal_connect(content, "script-message-received::echo", G_CALLBACK(on_echo), view);
  g_signal_connect(content, "script-message-received::done", G_CALLBACK(on_done), NULL);
  webkit_user_content_manager_register_script_message_handler(content, "echo");
  webkit_user_content_manager_register_script_message_handler(content, "done");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 740);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  char rounds_text[16];
  g_snprintf(rounds_text, sizeof rounds_text, "%d", rounds > 0 ? rounds : 1000);
  GString* page = g_string_new(kPage);
  g_string_replace(page, "ROUNDS", rounds_text, 1);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page->str, "file:///");
  g_string_free(page, TRUE);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

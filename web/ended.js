// ended.js - added to noVNC's page by web/web.sh: once the run the page showed has ended, the
// page says so and how to start it again, in place of noVNC's "Connect" button, which would
// lead nowhere (the run's servers and its password end with it).
//
// The page was connected and no longer is: noVNC's own classes on <html> say so. Whether the
// run has ended, or the connection alone was lost, is asked of the server that served the page:
// while it answers, the run goes on and noVNC's own screen (with "Connect") is left as it is.
(function () {
  'use strict';
  const html = document.documentElement;
  const live = ['noVNC_connecting', 'noVNC_connected', 'noVNC_disconnecting', 'noVNC_reconnecting'];
  let wasConnected = false;
  let asking = false;

  function showEnded() {
    if (document.getElementById('teaparty_ended')) return;
    const note = document.createElement('div');
    note.id = 'teaparty_ended';
    note.setAttribute('role', 'status');
    note.style.cssText = 'position:fixed;inset:0;z-index:100000;display:flex;flex-direction:column;' +
      'align-items:center;justify-content:center;background:#313131;color:#fff;' +
      'font:16px/1.5 sans-serif;text-align:center;padding:2em';
    const title = document.createElement('div');
    title.style.cssText = 'font-size:24px;font-weight:bold;margin-bottom:0.5em';
    title.textContent = 'teaparty has ended.';
    const how = document.createElement('div');
    how.textContent = 'To start it again, run ./run.sh in its folder on the machine it ran on: ' +
      'it prints a new link to open here (this one and its password no longer work).';
    note.append(title, how);
    // noVNC's own screen goes: its "Connect" would only fail.
    for (const child of document.body.children) child.style.setProperty('display', 'none', 'important');
    document.body.append(note);
  }

  // Asked once noVNC has given up: the page's own address, never from the cache.
  function askServer() {
    if (asking) return;
    asking = true;
    fetch(window.location.pathname, { cache: 'no-store', method: 'HEAD' })
      .then(() => { asking = false; })
      .catch(showEnded);
  }

  new MutationObserver(function () {
    if (html.classList.contains('noVNC_connected')) wasConnected = true;
    else if (wasConnected && !live.some((c) => html.classList.contains(c))) askServer();
  }).observe(html, { attributes: true, attributeFilter: ['class'] });
})();
